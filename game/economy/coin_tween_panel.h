#pragma once
// CoinTweenPanel: the UI panel that flies coins to where money is shown. It keeps a pool of coins
// (CoinTween), starts a burst of 20 (ShowCoins) or a single coin (ShowSingleCoin), and picks each
// coin's control point around its child "Mid". The flight is purely visual: the amount changes
// nothing, the money is booked by the caller.
//
// The pool is every coin found on and under the panel when it is created (inactive ones included, in
// hierarchy order), then every coin spawned since, in that order; it never shrinks. A coin is free
// when its object is inactive. A flight takes the free coins in pool order and copies the coin
// template under the child "Coins" for each one missing, so a burst started while another is still in
// the air grows the pool (20, then 40); once the pool holds enough free coins a flight creates
// nothing.
//
// Control points, by type (k = 1 for a canvas drawn through a camera, 100 otherwise; integer draws
// uniform over their set, the real one over its interval), dx drawn before dy:
//   1: dx real in [-1.5, 1.5], dy -2 or -1;   2: dx -2..3, dy -3..-1;   3: dx -5..6, dy -3..2;
//   4: dx -5..6, dy -3..-1;   5: dx -5..7, dy -8..-1;   0 and any other: "Mid" itself.
// The game's canvases are all drawn over the screen, so their positions are screen pixels.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "game/core/game_component.h"
#include "game/economy/coin_tween.h"

namespace game {

/// How the canvas above a panel is drawn.
enum class CanvasRenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class CoinTweenPanel : public GameComponent {
public:
    CoinTweenPanel();

    /// Set by the scene: copied when the pool has no free coin; it carries an image and a CoinTween.
    engine::Ref<engine::GameObject> coinTweenTemplate;
    // Filled when the panel is created.
    /// The child "Coins", parent of every new coin.
    engine::Ref<engine::Transform> tweenParentTrans;
    /// The coin pool.
    std::vector<engine::Ref<CoinTween>> coinTweens;
    CanvasRenderMode canvasRenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// The child "Mid", base of every control point.
    engine::Ref<engine::Transform> midTrans;

    /// Flies 20 coins from `startPos` to `targetTrans`, coin i at speed 1 + 0.1 x i, each with its own
    /// control point of `type`. `onComplete` runs once, when coin 0 (the slowest, 1 s) arrives.
    /// `coinAmount` changes nothing in the flight.
    void ShowCoins(const engine::Vector3& startPos, engine::Transform* targetTrans, int32_t coinAmount,
                   int32_t type, std::function<void()> onComplete = {});
    /// Flies one coin at speed `acce` (2: half a second); `onComplete` runs when it arrives.
    void ShowSingleCoin(const engine::Vector3& startPos, engine::Transform* targetTrans, int32_t coinAmount,
                        int32_t type, int32_t acce, std::function<void()> onComplete = {});

    /// Coins in a burst.
    static constexpr int kBurstCoins = 20;

protected:
    void Awake() override;

private:
    /// Exactly `count` free coins, pool coins first in pool order, new copies of the template after.
    /// The list is the panel's own and lives until the next call (no allocation once it has grown).
    const std::vector<CoinTween*>& GetTweenList(int count);
    /// A control point of rule `typeIndex`.
    engine::Vector3 GetMidPos(int typeIndex);

    std::vector<CoinTween*> taken_;
};

}  // namespace game
