// Particle effects, one frame at a time, at steady state (every effect looping, its pool as full as its
// rate and lifetimes keep it):
// - ParticleFrame: the simulation alone (the scene's frame with its ParticleSystem: aging, motion,
//   emission, the billboards written), for effects x particles each;
// - ParticleDraw: the same frame drawn by Mesa's software renderer through SDL's offscreen driver at
//   540 x 1200, split into simulation and rendering (the Render phase plus the wait for the GPU).
// "particles" is what is alive in a frame, "per_particle" the frame's time divided by it, and
// "allocs_per_frame" the heap allocations made while the measured frames ran (the contract: zero for
// the particles; ParticleDraw/0/0 shows what the renderer's own frame allocates without any, its walk
// of the object tree for the cameras, which grows with the objects).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "bench/allocation_counter.h"
#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/host/window_host.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// `effects` fountains in a row, each keeping about `each` particles alive: a rate of `each` a second
// for about a second of life, a burst at the start of each cycle, gravity, a colour and size over life.
void BuildFountains(engine::Scene& scene, int effects, int each) {
    for (int i = 0; i < effects; ++i) {
        engine::GameObject& object = scene.CreateObject("Fountain" + std::to_string(i));
        object.transform().SetPosition(
            {static_cast<float>(i % 10) - 4.5f, -2.0f + static_cast<float>(i / 10), 0.0f});
        auto& fx = object.AddComponent<engine::ParticleEffect>();
        fx.maxParticles = each + each / 4;
        fx.looping = true;
        fx.duration = 1.0f;
        fx.rateOverTime = static_cast<float>(each) * 0.9f;
        fx.bursts = {{0.0f, each / 10}};
        fx.startLifetime = {0.8f, 1.2f};
        fx.startSpeed = {2.0f, 4.0f};
        fx.startSize = {0.05f, 0.12f};
        fx.coneAngle = 30.0f;
        fx.gravity = {0.0f, -6.0f, 0.0f};
        fx.sizeOverLifetime.keys = {{0.0f, 1.0f}, {1.0f, 0.2f}};
        fx.colorOverLifetime.keys = {
            {0.0f, {1, 1, 0.6f, 1}}, {0.7f, {1, 0.5f, 0.2f, 0.8f}}, {1.0f, {1, 0.2f, 0.1f, 0}}};
        fx.blend = (i % 2) ? engine::BillboardBlend::Additive : engine::BillboardBlend::Alpha;
        fx.simulationSpace = (i % 3) ? engine::ParticleSpace::World : engine::ParticleSpace::Local;
    }
}

void Report(benchmark::State& state, int64_t allocations, double particles) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["particles"] = particles / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["per_particle"] =
        benchmark::Counter(particles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ParticleFrame(benchmark::State& state) {
    engine::Scene scene(1);
    engine::ParticleSystem& system = engine::ParticleSystem::Of(scene);
    BuildFountains(scene, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    scene.Load();
    for (int i = 0; i < 180; ++i) scene.Frame(kDt);  // to steady state; the pools are full size
    double particles = 0.0;
    const int64_t before = bench::allocations;
    for (auto _ : state) {
        scene.Frame(kDt);
        particles += system.particleCount();
    }
    Report(state, bench::allocations - before, particles);
}
BENCHMARK(ParticleFrame)->Args({1, 1000})->Args({20, 500})->Args({100, 1000})->Unit(benchmark::kMicrosecond);

engine::Window* SharedWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowOptions options;
        options.vsync = false;
        std::string error;
        auto opened = engine::Window::Open(options, error);
        if (!opened) std::cerr << "particles_bench: no OpenGL ES context: " << error << "\n";
        return opened;
    }();
    return window.get();
}

void ParticleDraw(benchmark::State& state) {
    engine::Window* window = SharedWindow();
    if (!window) {
        state.SkipWithError("no OpenGL ES 3.0 context");
        return;
    }
    engine::Log::SetStdoutEnabled(false);
    const auto [width, height] = window->drawableSize();
    auto scene = std::make_unique<engine::Scene>(1);
    scene->AddService<engine::Screen>(width, height);
    engine::ParticleSystem& system = engine::ParticleSystem::Of(*scene);
    engine::GameObject& eye = scene->CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
    eye.transform().SetPosition({0.0f, 1.0f, 12.0f});
    BuildFountains(*scene, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::Renderer& renderer = engine::Renderer::Of(*scene);
    if (!renderer.AttachGpu()) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    scene->Load();
    for (int i = 0; i < 180; ++i) {
        scene->Frame(kDt);
        renderer.Finish();
    }
    double simulation = 0.0, rendering = 0.0, particles = 0.0;
    const int64_t before = bench::allocations;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        scene->Frame(kDt);
        const auto stepped = Clock::now();
        renderer.Finish();
        const auto finished = Clock::now();
        const double renderPhase = renderer.stats().cpuSeconds;
        simulation += std::chrono::duration<double>(stepped - start).count() - renderPhase;
        rendering += renderPhase + std::chrono::duration<double>(finished - stepped).count();
        particles += system.particleCount();
        state.SetIterationTime(std::chrono::duration<double>(finished - start).count());
    }
    // Counted before the window's swap and the teardown, which are not the frame's.
    const int64_t allocations = bench::allocations - before;
    const double frames = static_cast<double>(state.iterations());
    Report(state, allocations, particles);
    state.counters["sim_ms"] = simulation / frames * 1e3;
    state.counters["render_ms"] = rendering / frames * 1e3;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["drawn"] = renderer.stats().billboards;
    renderer.DetachGpu();
    scene->Shutdown();
    engine::Log::SetStdoutEnabled(true);
}
BENCHMARK(ParticleDraw)
    ->Args({0, 0})
    ->Args({1, 1000})
    ->Args({20, 500})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
