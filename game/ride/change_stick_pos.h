#pragma once
// ChangeStickPos: puts the on-screen joystick over this object on the screen. Each enable schedules
// "ChangePosition" 0.6 s later; it converts this object's world position to the main camera's
// screen point (x, y in pixels, z the distance in front of the camera) and gives that position to
// `joyStick`. Without a main camera or a joystick it writes a warning and moves nothing.
#include "engine/core/ref.h"
#include "game/core/game_component.h"

namespace game {

class ChangeStickPos : public GameComponent {
public:
    ChangeStickPos();

    /// The on-screen joystick's transform, which this component moves.
    engine::Ref<engine::Transform> joyStick;

    /// Scheduled by name, "ChangePosition".
    void ChangePosition();

protected:
    void OnEnable() override;
};

}  // namespace game
