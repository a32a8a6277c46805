#pragma once
// CoinTweenPanel: flies coins to where money is shown, a burst (ShowCoins) or one coin (ShowSingleCoin),
// each through a control point drawn around its child "Mid" by the flight's type. The flight is purely
// visual: the caller books the money.
//
// The pool of coins only grows: it is every coin on and under the panel at creation, then every copy of
// the coin template made since (under "Coins"), and a flight makes copies only for the free coins it
// lacks: bursts that overlap grow it (20, then 40), and once it is large enough a flight makes nothing.
// A coin is free when its object is inactive. The control points are drawn from the scene's random
// numbers in a fixed order (dx before dy), so a seeded run flies the same coins.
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
