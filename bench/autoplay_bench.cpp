// Ten levels played headless by the autoplay player inside the game program, from an empty store (a
// field of 12 props) and from a store rich enough to buy nearly every upgrade first (a field of some
// 2 000 props). "levels_per_s" is levels over wall time; "x_real_time" the levels' game seconds over
// wall time (start-up and shutdown included).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/store/settings_service.h"
#include "game/autoplay/auto_player.h"
#include "game/core/pref_keys.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 10;

void BM_AutoplayLevels(benchmark::State& state) {
    const int32_t money = static_cast<int32_t>(state.range(0));
    const fs::path scratch =
        fs::temp_directory_path() / ("posedrop-autoplay-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    engine::Log::SetStdoutEnabled(false);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = kLevels;
    options.logFile = scratch / "autoplay.log";
    double gameSeconds = 0.0;
    int levels = 0;
    const auto beforeLoad = [&](engine::Scene& scene) {
        if (money > 0) game::Write(engine::Settings::Of(scene), game::PrefKeys::TotalMoney, money);
        scene.GetService<game::AutoPlayer>()->OnLevelFinished([&](const game::LevelRecord& record) {
            gameSeconds += record.levelSeconds;
            ++levels;
        });
    };
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(scratch / "data");
        options.dataDir = scratch / "data";
        state.ResumeTiming();
        if (app::RunGame(options, beforeLoad) != 0) state.SkipWithError("the levels did not run");
    }
    engine::Log::SetStdoutEnabled(true);
    if (levels != kLevels * static_cast<int>(state.iterations())) state.SkipWithError("a run ended early");
    state.counters["levels_per_s"] =
        benchmark::Counter(kLevels, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsIterationInvariantRate);
    fs::remove_all(scratch);
}
BENCHMARK(BM_AutoplayLevels)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
