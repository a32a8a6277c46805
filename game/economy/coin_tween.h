#pragma once
// CoinTween: one coin of the coin flight, on a UI object with an image. A flight follows the quadratic
// Bezier curve from its start past the control point to where the target is now, so a target that moves
// bends the rest of the flight toward it; it runs on scaled time (a time scale of 0 holds it still).
// On arrival `onComplete` runs once, then the coin grows and fades, and deactivating at the end of the
// fade is what frees it for the panel's next flight. An idle coin costs nothing a frame. Positions are
// world positions of the canvas (screen pixels for the game's canvas, drawn over the screen).
#include <cstdint>
#include <functional>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/ui/image.h"
#include "game/core/game_component.h"

namespace game {

class CoinTween : public GameComponent {
public:
    CoinTween();

    /// Progress along the curve, 0 to 1; 1 means arrived (or idle).
    float tweenTimer = 1.0f;
    engine::Vector3 startPos{0.0f};
    engine::Vector3 midPos{0.0f};
    /// The end of the curve, read every frame.
    engine::Ref<engine::Transform> targetTrans;
    /// The coin's place in its burst (0 for a single coin).
    int32_t index = 0;
    /// The coin's image, on its own object; found when the coin is created.
    engine::Ref<engine::Image> image;
    /// Run once when the coin arrives; may be empty.
    std::function<void()> onComplete;
    /// Speed factor; -1 stands for 1 + 0.1 x index.
    int32_t accelerate = -1;

    /// Starts a flight of this coin.
    void Move(int32_t index, const engine::Vector3& startPos, const engine::Vector3& midPos,
              engine::Transform* targetTrans, int32_t accelerate, std::function<void()> onComplete);

    /// The curve point at `t`: u^2 x start + 2tu x center + t^2 x end with u = 1 - t, per component.
    [[nodiscard]] static engine::Vector3 GetBezierPos(float t, const engine::Vector3& start,
                                                      const engine::Vector3& center,
                                                      const engine::Vector3& end);

    /// True from Move to the end of the fade.
    [[nodiscard]] bool isBusy() const { return gameObject().activeInHierarchy(); }

protected:
    void Awake() override;
    void Update() override;

private:
    /// The arrival: the completion action, then the grow and the fade that frees the coin.
    void Arrive();

    /// Where the target was last seen: the flight ends there if the target is destroyed meanwhile.
    engine::Vector3 lastEnd_{0.0f};
};

}  // namespace game
