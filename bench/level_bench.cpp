// A whole level played headless by the game program itself, from the README's script: start, one
// hand posed, done, the ride to the field, the drop, the unload and the box's end of level, 30 s of
// game time from an empty store. "x_real_time" is game time over wall time: how many times faster
// than a player the headless game plays a level (start-up and shutdown included).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

constexpr double kGameSeconds = 30.0;

constexpr const char* kLevelScript = R"(0.5  click @StartGame
2.0  press-on LeftHandHandle
2.2  move 380 620
2.4  move 405 699
2.6  release
5.8  click @DoneBtn
10.5 press 117 197
10.6 move 177 197
12.0 release
12.5 click DropBtn
)";

void BM_WholeLevelHeadless(benchmark::State& state) {
    const fs::path scratch = fs::temp_directory_path() / ("posedrop-level-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    std::ofstream(scratch / "level.script") << kLevelScript;
    engine::Log::SetStdoutEnabled(false);
    app::Options options;
    options.headless = true;
    options.seconds = kGameSeconds;
    options.input = scratch / "level.script";
    options.logFile = scratch / "level.log";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(scratch / "data");
        options.dataDir = scratch / "data";
        state.ResumeTiming();
        if (app::RunGame(options) != 0) state.SkipWithError("the level did not run");
    }
    engine::Log::SetStdoutEnabled(true);
    state.counters["x_real_time"] =
        benchmark::Counter(kGameSeconds, benchmark::Counter::kIsIterationInvariantRate);
    fs::remove_all(scratch);
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
