// The demo's frame at 540 x 1200 with 0, 240 and 2 520 props, drawn by Mesa's software renderer
// through SDL's offscreen driver, split into simulation (everything but the Render phase) and
// rendering (the Render phase plus the wait for the GPU to finish the frame; render_cpu_ms is the
// Render phase alone). The frame time is their sum; presenting the frame is not counted. Mesa draws
// on LP_NUM_THREADS threads (default: one a core).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/demo_scene.h"
#include "engine/camera/screen.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/host/window_host.h"
#include "engine/render/renderer.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

engine::Window* SharedWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowOptions options;
        options.vsync = false;
        std::string error;
        auto opened = engine::Window::Open(options, error);
        if (!opened) std::cerr << "render_bench: no OpenGL ES context: " << error << "\n";
        return opened;
    }();
    return window.get();
}

void DemoFrame(benchmark::State& state) {
    engine::Window* window = SharedWindow();
    if (!window) {
        state.SkipWithError("no OpenGL ES 3.0 context");
        return;
    }
    engine::Log::SetStdoutEnabled(false);
    const auto [width, height] = window->drawableSize();
    auto scene = std::make_unique<engine::Scene>(1);
    scene->AddService<engine::Screen>(width, height);
    app::BuildDemoScene(*scene, {.propCount = static_cast<int>(state.range(0))});
    engine::Renderer& renderer = engine::Renderer::Of(*scene);
    if (!renderer.AttachGpu()) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    scene->Load();
    for (int i = 0; i < 10; ++i) {  // uploads and first-frame work out of the way
        scene->Frame(kDt);
        renderer.Finish();
    }

    double simulation = 0.0, rendering = 0.0, renderCpu = 0.0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        scene->Frame(kDt);
        const auto stepped = Clock::now();
        renderer.Finish();
        const auto finished = Clock::now();
        const double renderPhase = renderer.stats().cpuSeconds;
        const double wait = std::chrono::duration<double>(finished - stepped).count();
        simulation += std::chrono::duration<double>(stepped - start).count() - renderPhase;
        rendering += renderPhase + wait;
        renderCpu += renderPhase;
        state.SetIterationTime(std::chrono::duration<double>(finished - start).count());
        window->Swap();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["sim_ms"] = simulation / frames * 1e3;
    state.counters["render_ms"] = rendering / frames * 1e3;
    state.counters["render_cpu_ms"] = renderCpu / frames * 1e3;  // of render_ms: the Render phase itself
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["drawn"] = renderer.stats().instances;
    state.counters["culled"] = renderer.stats().culled;
    renderer.DetachGpu();
    scene->Shutdown();
    engine::Log::SetStdoutEnabled(true);
}

BENCHMARK(DemoFrame)
    ->Arg(0)
    ->Arg(240)
    ->Arg(2520)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
