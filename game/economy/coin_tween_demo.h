#pragma once
// CoinTweenDemo: a test panel for the coin flight. When created it collects the buttons on its object
// and below it (active ones, in hierarchy order) and gives each a flight from the demo's own position
// to `targetTrans`: buttons 0-5 a burst of type 0-5 (ShowCoins), buttons 6 and later a single coin of
// type i - 6 at speed 2 (ShowSingleCoin). Every flight writes "Complete" when it is done.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/core/game_component.h"
#include "game/economy/coin_tween_panel.h"

namespace game {

class CoinTweenDemo : public GameComponent {
public:
    CoinTweenDemo();

    // Set by the scene.
    engine::Ref<CoinTweenPanel> coinTweenPanel;
    engine::Ref<engine::Transform> targetTrans;
    /// Filled when created.
    std::vector<engine::Ref<engine::Button>> buttons;

protected:
    void Awake() override;

private:
    /// What button `i` flies.
    void Fly(int i);
};

}  // namespace game
