// The cost of a broadcast with an int payload to 1, 4 and 16 handlers, against the same number of
// direct calls that the compiler cannot inline (through a pointer to member it cannot see). The
// "allocs" counter is the number of heap allocations per broadcast: zero while the handlers stay put.
// The same for an emission of an engine::Signal<int> (a button's clicks, a switch), whose slots are
// std::functions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/signal.h"
#include "game/core/event_center.h"

namespace {

using game::CallBack;
using game::EventCenter;
using game::GameState;
using game::MyEventType;

class Camera {
public:
    void MoveCam(int order) { total_ += order; }
    [[nodiscard]] int64_t total() const { return total_; }

private:
    int64_t total_ = 0;
};

void BM_Broadcast(benchmark::State& state) {
    const GameState game;  // the table of a scene of its own
    std::vector<Camera> cameras(static_cast<size_t>(state.range(0)));
    for (Camera& camera : cameras) {
        EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&camera, &Camera::MoveCam));
    }
    int order = 1;
    const int64_t allocationsBefore = bench::allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(order);
        EventCenter::Broadcast(MyEventType::MoveCamera, order);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::allocations - allocationsBefore),
                                                  benchmark::Counter::kAvgIterations);
    for (const Camera& camera : cameras) benchmark::DoNotOptimize(camera.total());
}
BENCHMARK(BM_Broadcast)->Arg(1)->Arg(4)->Arg(16);

void BM_SignalEmit(benchmark::State& state) {
    engine::Signal<int> signal;
    std::vector<Camera> cameras(static_cast<size_t>(state.range(0)));
    std::vector<engine::Connection> connections;
    for (Camera& camera : cameras) connections.push_back(signal.Connect(&camera, &Camera::MoveCam));
    int order = 1;
    const int64_t allocationsBefore = bench::allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(order);
        signal.Emit(order);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::allocations - allocationsBefore),
                                                  benchmark::Counter::kAvgIterations);
    for (const Camera& camera : cameras) benchmark::DoNotOptimize(camera.total());
}
BENCHMARK(BM_SignalEmit)->Arg(1)->Arg(4)->Arg(16);

void BM_DirectCall(benchmark::State& state) {
    std::vector<Camera> cameras(static_cast<size_t>(state.range(0)));
    void (Camera::*operation)(int) = &Camera::MoveCam;
    int order = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(order);
        for (Camera& camera : cameras) {
            benchmark::DoNotOptimize(operation);  // an operation the compiler cannot see: no inlining
            (camera.*operation)(order);
        }
    }
    for (const Camera& camera : cameras) benchmark::DoNotOptimize(camera.total());
}
BENCHMARK(BM_DirectCall)->Arg(1)->Arg(4)->Arg(16);

// An event without listeners (StartGame, DoneBtn): the lookup alone.
void BM_BroadcastWithoutListeners(benchmark::State& state) {
    const GameState game;
    Camera camera;
    EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&camera, &Camera::MoveCam));
    for (auto _ : state) EventCenter::Broadcast(MyEventType::StartGame);
}
BENCHMARK(BM_BroadcastWithoutListeners);

}  // namespace
