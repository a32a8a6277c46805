#pragma once
// GuideHand: the pointing hand that invites the first drag. It sits on the hand image's parent; the
// first child is the moving hand image. ShowGuideHand(true) places it once beside the right-hand body
// marker ("RHSphere") on the screen, pops it in and sweeps the hand image to (120, 0) and back twice
// (4 s); ShowGuideHand(false) shrinks it and deactivates it.
//
// The scene gives `offset` for a 1080 x 2400 screen; creation scales it to the screen: x by
// height / 2400 and y by width / 1080. Disabling completes the tweens of its own object (a hide leaves
// it at scale 0 at once); the sweep is a tween of the hand image and runs to its end regardless.
// Log lines of a show: "7777777777", then "kkkkk:" and the hand image's anchored position as
// "(x.xx, y.yy)".
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "game/core/game_component.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class GuideHand : public GameComponent {
public:
    GuideHand();
    /// The object the hand is placed next to: always "RHSphere", found at creation.
    engine::Ref<engine::GameObject> worldPos;
    /// Screen offset from the marker's screen point; set by the scene for 1080 x 2400, scaled at creation.
    engine::Vector2 offset{0.0f};

    /// Handler of ShowGuideHand.
    void ShowGuideHandImage(bool isShow);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Ref<engine::RectTransform> rectTrans;
    engine::Ref<engine::RectTransform> childRectTrans;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::GameObject> childImg;
    float screenHeight = 0.0f;
    float screenWidth = 0.0f;
};

}  // namespace game
