// A headless run of the game never loads SDL2 (nor what it brings in), and no run needs SDL2_mixer or
// SDL2_ttf: it plays the posing stage, clicks, sounds and texts included, with none of them in the
// process. PLplot comes in only when a simulation's chart is drawn.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/plplot_library.h"
#include "app/simulate_chart.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_libraries.h"
#include "tests/engine/store/store_test_support.h"

namespace app {
namespace {

TEST(HeadlessRun, PlaysWithoutLoadingTheWindowSoundOrTextLibraries) {
    storetest::TempDir dir;
    const std::filesystem::path script = dir.path() / "start.script";
    std::ofstream(script) << "0.5 click @StartGame\n1.0 click SoundBtn\n1.5 click SoundBtn\n";
    Options options;
    options.headless = true;
    options.seconds = 3.0;
    options.input = script;
    options.dataDir = dir.path() / "data";
    engine::Log::SetStdoutEnabled(false);
    const int code = RunGame(options);
    engine::Log::SetStdoutEnabled(true);
    ASSERT_EQ(code, 0);

    EXPECT_FALSE(engine::sdl::Loaded(engine::sdl::Library::Sdl));
    for (const char* file : {"libSDL2-2.0.so.0", "libSDL2_mixer-2.0.so.0", "libSDL2_ttf-2.0.so.0"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(dlopen(file, RTLD_LAZY | RTLD_NOLOAD), nullptr) << "the library is in the process";
    }
}

TEST(HeadlessRun, LeavesPlplotUnloadedUntilAChartIsDrawn) {
    storetest::TempDir dir;
    Options options;
    options.headless = true;
    options.frames = 30;
    options.dataDir = dir.path() / "data";
    engine::Log::SetStdoutEnabled(false);
    const int code = RunGame(options);
    engine::Log::SetStdoutEnabled(true);
    ASSERT_EQ(code, 0);
    EXPECT_FALSE(plplot::Loaded());
    EXPECT_EQ(dlopen(plplot::kLibraryFile, RTLD_LAZY | RTLD_NOLOAD), nullptr) << "PLplot is in the process";

    const game::LevelRecord level{
        .level = 1, .moneyEarned = 40, .totalMoney = 40, .priceLv = 1, .valueLv = 1, .offlineLv = 1};
    ASSERT_EQ(DrawEconomyChart({level}, dir.path() / "economy.png", {}), "");
    EXPECT_TRUE(plplot::Loaded());
    void* loaded = dlopen(plplot::kLibraryFile, RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr) << "the chart was drawn without PLplot in the process";
    if (loaded) dlclose(loaded);  // the reference NOLOAD took
}

}  // namespace
}  // namespace app
