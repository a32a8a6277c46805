// The cost of advancing running tweens one frame: 1 000 and 64 000 endless yo-yo float tweens through
// a getter and a setter, and 1 000 local-position tweens of objects. "per_tween" is the frame's
// time divided by the tweens in it; "allocs_per_frame" counts heap allocations made while frames run
// (the contract: zero once the tweens are running).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_service.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Frames through Advance, counting time per tween and allocations per frame.
void RunFrames(benchmark::State& state, engine::TweenService& tweens, int64_t count) {
    tweens.Advance(kFrame);  // the first frame reads the start values
    const int64_t before = bench::allocations;
    for (auto _ : state) {
        tweens.Advance(kFrame);
        benchmark::ClobberMemory();
    }
    const int64_t made = bench::allocations - before;
    if (tweens.ActiveCount() != count) state.SkipWithError("tweens ended during the run");
    state.counters["tweens"] = static_cast<double>(count);
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FloatTweens(benchmark::State& state) {
    const int64_t count = state.range(0);
    engine::Scene scene;
    engine::TweenService& tweens = engine::TweenService::Of(scene);
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    for (int64_t i = 0; i < count; ++i) {
        float* value = &values[static_cast<size_t>(i)];
        tweens.To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.5f + 0.01f * (i % 50))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    RunFrames(state, tweens, count);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FloatTweens)->Arg(1000)->Arg(64000)->Unit(benchmark::kMicrosecond);

void BM_LocalMoveTweens(benchmark::State& state) {
    const int64_t count = state.range(0);
    engine::Scene scene;
    engine::TweenService& tweens = engine::TweenService::Of(scene);
    for (int64_t i = 0; i < count; ++i) {
        engine::GameObject& prop = scene.CreateObject("Prop" + std::to_string(i));
        tweens.LocalMove(prop.transform(), {1.0f, 2.0f, 3.0f}, 0.5f + 0.01f * (i % 50))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    scene.Load();
    RunFrames(state, tweens, count);
}
BENCHMARK(BM_LocalMoveTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
