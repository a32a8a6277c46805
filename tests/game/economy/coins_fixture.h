#pragma once
// A scene with a coin panel: screen 540 x 1200, the UI with one canvas (scale 1, so world positions are
// screen pixels), the tween service, an in-memory store. Under the canvas: "CoinTweenPanel" at the
// screen's centre with its children "Coins" and "Mid" (at (270, 800)), the inactive coin template
// "CoinTemplate" (an image and a CoinTween) beside the panel, and the target "MoneyEnd" at (470, 1100).
// Load() loads the scene and runs one frame, so the layout has placed everything. The event center is
// emptied before and after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/event_center.h"
#include "game/economy/coin_tween.h"
#include "game/economy/coin_tween_panel.h"

namespace game::testing {

inline constexpr float kCoinFrame = 1.0f / 60.0f;

class CoinsFixture : public ::testing::Test {
protected:
    static constexpr engine::Vector3 kMid{270.0f, 800.0f, 0.0f};
    static constexpr engine::Vector3 kTarget{470.0f, 1100.0f, 0.0f};
    static constexpr engine::Vector3 kStart{100.0f, 200.0f, 0.0f};

    CoinsFixture() {
        GameState::Of(scene);
        engine::Log::SetStdoutEnabled(false);
        panelRect.SetSize({540.0f, 1200.0f});
        engine::CreateUiObject(scene, "Coins", &panelRect.transform()).SetSize({540.0f, 1200.0f});
        engine::CreateUiObject(scene, "Mid", &panelRect.transform()).SetAnchoredPosition({0.0f, 200.0f});
        engine::RectTransform& coin = engine::CreateUiObject(scene, "CoinTemplate", &canvas.transform());
        coin.SetSize({40.0f, 40.0f});
        coin.gameObject().AddComponent<engine::Image>().raycastTarget = false;
        coin.gameObject().AddComponent<CoinTween>();
        coin.gameObject().SetActive(false);
        panel.coinTweenTemplate = &coin.gameObject();
        target.SetAnchoredPosition({200.0f, 500.0f});
    }
    ~CoinsFixture() override {
        scene.Shutdown();
        engine::Log::SetStdoutEnabled(true);
    }

    void Load() {
        scene.Load();
        Frame();
    }
    void Frame(float seconds = kCoinFrame) { scene.Frame(seconds); }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kCoinFrame + 0.5f); i < n; ++i) Frame();
    }

    [[nodiscard]] int PoolSize() const { return static_cast<int>(panel.coinTweens.size()); }
    [[nodiscard]] int CoinsUnderCoins() const { return panel.transform().Find("Coins")->childCount(); }
    [[nodiscard]] int Busy() const {
        int busy = 0;
        for (const auto& coin : panel.coinTweens) busy += coin && coin->isBusy() ? 1 : 0;
        return busy;
    }
    [[nodiscard]] CoinTween& Coin(int i) const { return *panel.coinTweens.at(static_cast<size_t>(i)); }

    engine::Log::Capture log;
    engine::Scene scene;
    engine::Screen& screen = scene.AddService<engine::Screen>(540, 1200);
    engine::Input& input = scene.AddService<engine::Input>(scene);
    engine::UiSystem& ui = scene.AddService<engine::UiSystem>(scene);
    engine::TweenService& tweens = scene.AddService<engine::TweenService>(scene);
    engine::SettingsStore& store =
        scene.AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>()).store();
    engine::Canvas& canvas =
        engine::CreateUiObject(scene, "Canvas").gameObject().AddComponent<engine::Canvas>();
    engine::RectTransform& panelRect = engine::CreateUiObject(scene, "CoinTweenPanel", &canvas.transform());
    CoinTweenPanel& panel = panelRect.gameObject().AddComponent<CoinTweenPanel>();
    engine::RectTransform& target = engine::CreateUiObject(scene, "MoneyEnd", &canvas.transform());
};

}  // namespace game::testing
