#pragma once
// CoinTween: one coin of the coin flight, on a UI object with an image. Move starts a flight: the coin
// shows (active, opaque white, unit scale) at the start point and each frame follows the quadratic
// Bezier curve from the start point past the control point to where the target is now, so a target
// that moves bends the rest of the flight toward it. Its progress grows by the scaled frame time
// times its speed (`accelerate`, or 1 + 0.1 x `index` when that is -1): a time scale of 0 holds it
// still, and a frame longer than what is left ends the flight in that frame.
//
// On arrival it runs `onComplete` (once), then grows to scale 2 and fades to alpha 0 in 0.3 s; the
// end of the fade deactivates the object, which frees the coin for the next flight. The curve point
// is drawn before the progress is advanced, so the last point drawn is just short of the target.
//
// A coin is free exactly when its object is not active in the scene. An idle coin (never moved, or
// arrived) does nothing each frame. Positions are world positions of the canvas (screen pixels for
// the game's canvas, which is drawn over the screen).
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
