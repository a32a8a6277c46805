#pragma once
// GuideHand: the pointing hand that invites the first drag. It sits on the hand image's parent; the
// first child is the moving hand image. ShowGuideHand(true) places it beside the right-hand body marker
// ("RHSphere") as the screen shows it, so it must run after the camera has reached the posing view
// (CameraControl broadcasts it then); ShowGuideHand(false) hides it.
//
// The scene gives `offset` for a 1080 x 2400 screen; creation scales it to the screen. A hide completes
// the tweens of its own object, so it leaves the hand at scale 0 at once even in the middle of a pop.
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
