// Settings reads, the application scope decision and one log line.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "core/config/AppConfig.h"
#include "core/config/AppLogger.h"
#include "core/dispatch/Clock.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/sim/SimSystemEnvironment.h"
#include "platform/sim/SimWorkspace.h"

namespace {

using namespace quorix;

struct Fixture {
    std::string home;
    std::string folder;
    platform::SimWorkspace workspace;
    platform::SimSystemEnvironment env;
    platform::PosixFileSystem fs;
    AppLogger logger;
    AppConfig config;

    static std::string makeHome() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "quorix-bench-XXXXXX").string();
        return ::mkdtemp(tmpl.data());
    }
    Fixture()
        : home(makeHome()),
          folder(home + "/.config/penwarden"),
          workspace(home),
          env(home),
          logger(folder, fs, dispatch::RealClock::instance(), nullptr),
          config(folder, fs, logger, dispatch::RealClock::instance(), workspace, env) {}
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
};

void BM_IsEnabled(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.config.isEnabled());
    }
}
BENCHMARK(BM_IsEnabled);

void BM_Provider(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.config.provider());
    }
}
BENCHMARK(BM_Provider);

void BM_ApiKeyCopy(benchmark::State& state) {
    Fixture f;
    f.config.setApiKey("AIzaSyA-0123456789abcdefghijklmnopqrstu");
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.config.apiKey());
    }
}
BENCHMARK(BM_ApiKeyCopy);

void BM_IsAppTargeted_Covered(benchmark::State& state) {
    Fixture f;
    const std::optional<std::string> id = "net.whatsapp.WhatsApp";
    const std::optional<std::string> name = "WhatsApp";
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.config.isAppTargeted(id, name));
    }
}
BENCHMARK(BM_IsAppTargeted_Covered);

void BM_IsAppTargeted_TargetListOnly(benchmark::State& state) {
    Fixture f;
    f.config.setInterceptAllApps(false);
    const std::optional<std::string> id = "org.example.Unlisted";
    const std::optional<std::string> name = "Unlisted";
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.config.isAppTargeted(id, name));
    }
}
BENCHMARK(BM_IsAppTargeted_TargetListOnly);

void BM_LogLineToFile(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.logger.log("🧠 [AIClient] Richiesta inviata al provider gemini (0ms)");
    }
}
BENCHMARK(BM_LogLineToFile);

void BM_Save(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.config.save();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

}  // namespace
