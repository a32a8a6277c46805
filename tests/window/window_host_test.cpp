// RunWindow with a scene built on a second thread while the window opens: the scene it loads is the
// one built, a build that throws comes out of RunWindow, and a run that finds no display still waits
// for the build before it returns.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/host/window_host.h"

// Mesa's software renderer keeps a few small allocations to the end of the process; LeakSanitizer
// would count them against these tests.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace engine {
namespace {

class Counter : public Component {
public:
    int awoke = 0;
    int updates = 0;

protected:
    void Awake() override { ++awoke; }
    void Update() override { ++updates; }
};

WindowOptions SmallRun(int64_t frames) {
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.vsync = false;
    options.limits.frames = frames;
    return options;
}

TEST(WindowRun, TheSceneBuiltWhileTheWindowOpensIsTheOneThatRuns) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Scene scene;
    scene.AddService<Screen>(64, 64);
    Counter* counter = nullptr;
    std::thread::id builtOn;
    const int result = RunWindow(scene, SmallRun(3), [&] {
        builtOn = std::this_thread::get_id();
        counter = &scene.CreateObject("Built").AddComponent<Counter>();
    });
    if (result == kWindowNoDisplay) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    ASSERT_EQ(result, 0);
    ASSERT_NE(counter, nullptr);
    EXPECT_NE(builtOn, std::this_thread::get_id()) << "built beside the window's opening";
    EXPECT_EQ(counter->awoke, 1);
    EXPECT_EQ(counter->updates, 3);
    scene.Shutdown();
}

TEST(WindowRun, WhatTheBuildThrowsComesOutOfRunWindowUnloaded) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Scene scene;
    EXPECT_THROW(
        {
            try {
                RunWindow(scene, SmallRun(1), [] { throw std::runtime_error("no level order"); });
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "no level order");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_FALSE(scene.loaded());
}

TEST(WindowRun, WithoutAWindowItStillWaitsForTheBuild) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // asked for, and no OpenGL there
    Scene scene;
    bool built = false;
    Log::Capture log;
    const int result = RunWindow(scene, SmallRun(1), [&built] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // longer than the failing open
        built = true;
    });
    EXPECT_EQ(result, kWindowNoDisplay);
    EXPECT_TRUE(log.Contains("cannot open a window"));
    EXPECT_TRUE(built) << "RunWindow returned while the build still ran";
    EXPECT_FALSE(scene.loaded());
}

}  // namespace
}  // namespace engine
