// The game's own scene drawn in a window (SDL's offscreen driver, Mesa's software renderer), as a phone
// screen shows it: the start view, the same view with a full field (the spawner's batches of price
// levels 2 to 20 landed in it, 12 x (1 + ... + 20) = 2 520 props) and the start view under the
// full-screen ad, on the default 540 x 1200 screen and on a 1080 x 2400 one, at the render scale the game
// picks (auto) and at full resolution (scale 1). The scene is game::BuildGameScene with the services the app
// gives it, the UI as its overlay and the desktop ad network's placeholders; nothing of it is simulated here
// but what a frame at rest does (once the full field has landed and fallen asleep).
//
// A frame is Scene::Frame, the wait for the GPU to finish it, and the swap; its time is wall-clock
// (the drawing runs on Mesa's threads). Counters: median_ms, p95_ms and max_ms of the frames, cpu_ms
// the processor time of all the process's threads a frame (the work, which the machine's other
// programs do not change as much as they change the wall-clock times),
// scene_px the pixels the cameras drew (0 under the ad: the scene beneath it is not drawn), quads the
// overlay's quads drawn, drawn the drawables the cameras drew. Mesa draws on LP_NUM_THREADS threads
// (default: one a core).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/camera/screen.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/host/window_host.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/desktop_ad_network.h"
#include "engine/render/renderer.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_system.h"
#include "game/core/event_center.h"
#include "game/scene/game_scene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 180;

// The processor time of every thread of the process (Mesa's drawing threads too): the work a frame
// is, whatever else the machine runs at the time.
double ProcessMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double Quantile(std::vector<double> ms, double q) {
    if (ms.empty()) return 0.0;
    std::sort(ms.begin(), ms.end());
    return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1) + 0.5)];
}

// Args: screen width, height, render scale in hundredths (0: auto), 1 with the full-screen ad showing,
// 1 with the full field.
void GameScreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions options;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.vsync = false;
    options.multisamples = 0;
    std::string error;
    const std::unique_ptr<engine::Window> window = engine::Window::Open(options, error);
    if (!window) {
        state.SkipWithError(("no OpenGL ES 3.0 context: " + error).c_str());
        return;
    }
    engine::Log::SetStdoutEnabled(false);
    const auto [width, height] = window->drawableSize();
    auto scene = std::make_unique<engine::Scene>(1);
    scene->AddService<engine::Screen>(width, height);
    scene->AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>());
    scene->AddService<engine::Input>(*scene);
    scene->AddService<engine::UiSystem>(*scene);
    scene->AddService<engine::TweenService>(*scene);
    scene->AddService<engine::AnimationSystem>(*scene);
    engine::PhysicsWorld& world = scene->AddService<engine::PhysicsWorld>(*scene);
    engine::Renderer& renderer = engine::Renderer::Of(*scene);
    renderer.SetOverlay([&scene](engine::QuadSink& sink) {
        if (auto* ui = scene->GetService<engine::UiSystem>()) ui->Draw(sink);
    });
    renderer.SetRenderScale(state.range(2) == 0 ? engine::kAutoRenderScale
                                                : static_cast<float>(state.range(2)) / 100.0f);
    game::BuildGameScene(*scene);
    engine::SimulatedAdNetwork::Settings ads;
    ads.latency = 0.0f;
    const auto adNetwork = std::make_shared<engine::DesktopAdNetwork>(ads);
    engine::AdNetwork::SetCurrent(adNetwork);
    adNetwork->AttachTo(*scene);
    if (!renderer.AttachGpu()) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    scene->Load();
    // The field lands and sleeps, the ad network starts and loads its interstitial, the textures go up.
    for (int i = 0; i < 240; ++i) {
        scene->Frame(kDt);
        renderer.Finish();
        window->Swap();
    }
    // Each batch lands and falls asleep (at most 30 s) before the next, as the game's levels bring them.
    for (int level = 2; state.range(4) != 0 && level <= 20; ++level) {
        game::EventCenter::Broadcast(game::MyEventType::RandomProp, level);
        for (int i = 0; i < 30 * 60 && (i < 2 || world.sleepingBodyCount() < world.bodyCount()); ++i) {
            scene->Frame(kDt);
            renderer.Finish();
            window->Swap();
        }
    }
    if (state.range(3) != 0) {
        if (!adNetwork->isInterstitialReady()) {
            state.SkipWithError("no interstitial was ready");
            return;
        }
        adNetwork->showInterstitial();
        for (int i = 0; i < 60; ++i) {  // the ad's notifications and its first frames
            scene->Frame(kDt);
            renderer.Finish();
            window->Swap();
        }
    }

    std::vector<double> ms;
    const double cpuBefore = ProcessMilliseconds();
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        scene->Frame(kDt);
        renderer.Finish();
        window->Swap();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        ms.push_back(seconds * 1e3);
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_ms"] = (ProcessMilliseconds() - cpuBefore) / static_cast<double>(ms.size());
    state.counters["median_ms"] = Quantile(ms, 0.5);
    state.counters["p95_ms"] = Quantile(ms, 0.95);
    state.counters["max_ms"] = Quantile(ms, 1.0);
    state.counters["scene_px"] = renderer.stats().sceneWidth * renderer.stats().sceneHeight;
    state.counters["quads"] = renderer.stats().quads;
    state.counters["drawn"] = renderer.stats().instances;
    renderer.DetachGpu();
    scene->Shutdown();
    engine::AdNetwork::SetCurrent(nullptr);
    engine::Log::SetStdoutEnabled(true);
}

BENCHMARK(GameScreen)
    ->ArgNames({"w", "h", "scale", "ad", "full"})
    ->Args({540, 1200, 0, 0, 0})
    ->Args({540, 1200, 0, 1, 0})
    ->Args({1080, 2400, 0, 0, 0})
    ->Args({1080, 2400, 0, 1, 0})
    ->Args({1080, 2400, 100, 0, 0})
    ->Args({1080, 2400, 100, 1, 0})
    ->Args({1080, 2400, 40, 0, 0})
    ->Args({1080, 2400, 60, 0, 0})
    ->Args({1080, 2400, 70, 0, 0})
    ->Args({540, 1200, 0, 0, 1})
    ->Args({1080, 2400, 0, 0, 1})
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
