// The cost of the scene's frame itself: 2 000 objects each with one component whose per-frame step
// does nothing (what the frame spends per component), and 2 000 objects with no components (the
// frame's fixed overhead with no module hooks: the frame walks components, not objects). One
// Scene::Frame per iteration; "per_component" is the frame's time divided by the number of components.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace {

using engine::Component;
using engine::Scene;

class EmptyStep : public Component {
protected:
    void Update() override {}
};

constexpr float kDt = 1.0f / 60.0f;

void BM_FrameWithEmptySteps(benchmark::State& state) {
    const int64_t objects = state.range(0);
    Scene scene;
    for (int64_t i = 0; i < objects; ++i) scene.CreateObject("Prop").AddComponent<EmptyStep>();
    scene.Load();
    scene.Frame(kDt);  // the start steps run in the first frame: measure the frames after it
    for (auto _ : state) scene.Frame(kDt);
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(objects),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptySteps)->Arg(2000);

void BM_FrameWithoutComponents(benchmark::State& state) {
    const int64_t objects = state.range(0);
    Scene scene;
    for (int64_t i = 0; i < objects; ++i) scene.CreateObject("Prop");
    scene.Load();
    scene.Frame(kDt);
    for (auto _ : state) scene.Frame(kDt);
}
BENCHMARK(BM_FrameWithoutComponents)->Arg(2000);

}  // namespace
