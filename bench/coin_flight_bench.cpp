// The coin flight with 40 coins in the air: a scene with the UI (one canvas over a 540 x 1200 screen),
// the tween service and a coin panel, frames of 1/60 s. Two bursts of 20 start together whenever
// every coin is free again, so the pool holds 40 and each cycle flies, arrives, grows, fades and
// frees all of them (about 1.3 s a cycle). One Scene::Frame per iteration, measured after a first
// cycle has warmed the pool. "allocs_per_frame" counts the heap allocations of the measured frames,
// the bursts' starts included; "idle_allocs_per_frame" is what a frame of the same scene allocates
// before any coin flies, and "coin_allocs_per_frame" the difference, the coin flight's own (the
// contract: zero once the pool is warm). "coins_in_air" is the average number of coins flying or
// fading in a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/allocation_counter.h"
#include "engine/camera/screen.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/economy/coin_tween.h"
#include "game/economy/coin_tween_panel.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class CoinScene {
public:
    CoinScene() {
        scene.AddService<engine::Screen>(540, 1200);
        scene.AddService<engine::Input>(scene);
        scene.AddService<engine::UiSystem>(scene);
        engine::TweenService::Of(scene);
        engine::RectTransform& canvas = engine::CreateUiObject(scene, "Canvas");
        canvas.gameObject().AddComponent<engine::Canvas>();
        engine::RectTransform& panelRect =
            engine::CreateUiObject(scene, "CoinTweenPanel", &canvas.transform());
        engine::CreateUiObject(scene, "Coins", &panelRect.transform());
        engine::CreateUiObject(scene, "Mid", &panelRect.transform()).SetAnchoredPosition({150.0f, 160.0f});
        panel = &panelRect.gameObject().AddComponent<game::CoinTweenPanel>();
        engine::RectTransform& coin = engine::CreateUiObject(scene, "CoinTemplate", &canvas.transform());
        coin.gameObject().AddComponent<engine::Image>().raycastTarget = false;
        coin.gameObject().AddComponent<game::CoinTween>();
        coin.gameObject().SetActive(false);
        panel->coinTweenTemplate = &coin.gameObject();
        target = &engine::CreateUiObject(scene, "MoneyEndPos", &canvas.transform()).transform();
        target->SetPosition({100.0f, 1100.0f, 0.0f});
        scene.Load();
        scene.Frame(kDt);
    }

    /// Starts two bursts when every coin is free; returns the coins busy after the frame.
    int Frame() {
        if (Busy() == 0) {
            panel->ShowCoins({270.0f, 300.0f, 0.0f}, target, 300, 3);
            panel->ShowCoins({270.0f, 300.0f, 0.0f}, target, 300, 5);
        }
        scene.Frame(kDt);
        return Busy();
    }
    [[nodiscard]] int Busy() const {
        int busy = 0;
        for (const auto& coin : panel->coinTweens) busy += coin->isBusy() ? 1 : 0;
        return busy;
    }

    engine::Scene scene;
    game::CoinTweenPanel* panel = nullptr;
    engine::Transform* target = nullptr;
};

void BM_FortyCoinsInTheAir(benchmark::State& state) {
    CoinScene coins;
    // What a frame of this scene allocates with no coin at all (its layout, tweens and steps).
    constexpr int kIdleFrames = 100;
    const int64_t idleBefore = bench::allocations;
    for (int i = 0; i < kIdleFrames; ++i) coins.scene.Frame(kDt);
    const double idle = static_cast<double>(bench::allocations - idleBefore) / kIdleFrames;
    // Warm up: two full cycles, so the pool holds its 40 coins and the tween records exist.
    for (int i = 0; i < 200; ++i) coins.Frame();
    const int64_t before = bench::allocations;
    int64_t inAir = 0;
    for (auto _ : state) {
        inAir += coins.Frame();
        benchmark::ClobberMemory();
    }
    const int64_t made = bench::allocations - before;
    const auto frames = static_cast<double>(state.iterations());
    if (coins.panel->coinTweens.size() != 40) state.SkipWithError("the pool did not stay at 40 coins");
    state.counters["pool"] = static_cast<double>(coins.panel->coinTweens.size());
    state.counters["allocs_per_frame"] = static_cast<double>(made) / frames;
    state.counters["idle_allocs_per_frame"] = idle;
    state.counters["coin_allocs_per_frame"] = static_cast<double>(made) / frames - idle;
    state.counters["coins_in_air"] = static_cast<double>(inAir) / frames;
}
BENCHMARK(BM_FortyCoinsInTheAir)->Unit(benchmark::kMicrosecond);

}  // namespace
