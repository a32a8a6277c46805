/*
 * Turns button clicks into test flights: waking gathers the buttons and binds each to its position
 * in the list, and a click hands that position to the panel as a flight type. Reordering the
 * buttons in the hierarchy therefore changes what they fly.
 */
#include "game/economy/coin_tween_demo.h"

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

namespace {
constexpr int kBurstButtons = 6;  // buttons 0-5 fly bursts, the rest single coins
constexpr int32_t kDemoAmount = 300;
constexpr int32_t kSingleSpeed = 2;
}  // namespace

CoinTweenDemo::CoinTweenDemo() {
    DeclareReference(&CoinTweenDemo::coinTweenPanel);
    DeclareReference(&CoinTweenDemo::targetTrans);
    DeclareReference(&CoinTweenDemo::buttons);
}

void CoinTweenDemo::Awake() {
    buttons.clear();
    for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>())
        buttons.emplace_back(button);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The lambda copies `i`, so a click still knows its own number after the loop has ended:
        // button 7 asks for a single coin of type 7 - 6 = 1.
        Connect(buttons[i]->onClick, [this, i = static_cast<int>(i)] { Fly(i); });
    }
}

void CoinTweenDemo::Fly(int i) {
    CoinTweenPanel* panel = coinTweenPanel.get();
    if (panel == nullptr) {
        engine::Log::Warning("CoinTweenDemo '{}': no coin panel", name());
        return;
    }
    auto done = [] { engine::Log::Info("Complete"); };
    if (i < kBurstButtons) {
        panel->ShowCoins(transform().position(), targetTrans.get(), kDemoAmount, i, done);
    } else {
        panel->ShowSingleCoin(transform().position(), targetTrans.get(), kDemoAmount, i - kBurstButtons,
                              kSingleSpeed, done);
    }
}

}  // namespace game
