// No run needs SDL2_mixer or SDL2_ttf: a headless run plays the posing stage, clicks, sounds and
// texts included, with neither in the process. PLplot is not in the game at all: the economy chart
// is drawn by a program of its own.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/core/log.h"
#include "tests/engine/store/store_test_support.h"

namespace app {
namespace {

TEST(HeadlessRun, PlaysWithoutLoadingTheSoundOrTextLibraries) {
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

    for (const char* file : {"libSDL2_mixer-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libplplot.so.17"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(dlopen(file, RTLD_LAZY | RTLD_NOLOAD), nullptr) << "the library is in the process";
    }
}

// fmt is built in (header-only), and Bullet too where the build made its archive: none of their
// shared libraries is mapped, so a start binds none of their symbols.
TEST(HeadlessRun, MapsNeitherFmtNorBulletAsSharedLibraries) {
    std::vector<const char*> files = {"libfmt.so.9"};
#ifdef POSEDROP_BULLET_LINKED_IN
    files.insert(files.end(),
                 {"libLinearMath.so.3.24", "libBulletCollision.so.3.24", "libBulletDynamics.so.3.24"});
#endif
    for (const char* file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(dlopen(file, RTLD_LAZY | RTLD_NOLOAD), nullptr) << "the library is in the process";
    }
}

}  // namespace
}  // namespace app
