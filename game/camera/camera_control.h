#pragma once
// CameraControl, on the camera rig: moves the rig between the level's three views on MoveCamera (0 the
// start view, 1 the posing view, 2 the riding view; any other value does nothing).
//
// The rig carries a child (its first) that the riding view hands over to the riding camera playingCam
// and the start view takes back; its world rotation at creation (joyStickRotate) is given back to it at
// each hand-over. Targets are read from the view transforms when a move starts, not at creation. A
// missing view or riding camera is a warning and that move does nothing; the rest of the level goes on.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "game/core/game_component.h"

namespace game {

class CameraControl : public GameComponent {
public:
    CameraControl();
    /// Pose of the start view.
    engine::Ref<engine::Transform> startPos;
    /// Pose of the posing view.
    engine::Ref<engine::Transform> dragPos;
    /// Pose of the riding view.
    engine::Ref<engine::Transform> playingPos;
    /// The riding camera object, inactive except during the ride.
    engine::Ref<engine::GameObject> playingCam;
    /// World rotation of the carried child at creation, Euler degrees (each 0 to 360).
    engine::Vector3 joyStickRotate{0.0f};

    /// Handler of MoveCamera.
    void MoveCam(int order);

protected:
    void Awake() override;

private:
    void ToPosingView();
    void ToRidingView();
    void ToStartView();
    void HandOver();
};

}  // namespace game
