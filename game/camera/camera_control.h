#pragma once
// CameraControl, on the camera rig: moves the rig between the level's three views on MoveCamera —
// 0 the start view, 1 the posing view, 2 the riding view; any other value does nothing.
//
// - Creation puts the rig at startPos at once and keeps the world rotation of its first child (the
//   carried child) in joyStickRotate.
// - 1: a 1 s move to dragPos's position and a 1 s turn to its rotation; when the move completes,
//   ShowGuideHand(true) is broadcast and "3333333333333" logged.
// - 2: a 0.5 s move and turn to playingPos; "2222222222222222" is logged as soon as they start. When
//   the turn completes the carried child goes over to the riding camera playingCam, which is
//   switched on; the child gets the rotation joyStickRotate and is switched on.
// - 0: the rig jumps to playingCam's position and logs "当前关卡：" with the stored level. At level 1
//   it logs "88888" and stops there; otherwise the carried child is switched off, given
//   joyStickRotate and put back as the rig's first child, and the rig moves and turns to startPos in
//   1 s. Either way playingCam is switched off.
// Targets are read from the view transforms when a move starts; a missing view or riding camera is
// reported with a warning and that move does nothing.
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
