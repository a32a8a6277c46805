/*
 * Places the on-screen joystick at this object's screen position, 0.6 s after each enable. The
 * constructor registers ChangePosition under the name that OnEnable schedules, so the two strings
 * must match. Camera and joystick are checked when the wait ends, not when it starts.
 */
#include "game/ride/change_stick_pos.h"

#include "engine/camera/camera.h"
#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace game {

ChangeStickPos::ChangeStickPos() {
    DeclareReference(&ChangeStickPos::joyStick);
    DeclareMethod("ChangePosition", &ChangeStickPos::ChangePosition);
}

void ChangeStickPos::OnEnable() {
    Invoke("ChangePosition", 0.6f);
}

void ChangeStickPos::ChangePosition() {
    engine::Transform* target = joyStick.get();
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!target || !camera) {
        engine::Log::Warning("ChangeStickPos '{}': {}; the joystick stays where it is", name(),
                             target ? "no main camera" : "no joystick to move");
        return;
    }
    target->SetPosition(camera->WorldToScreenPoint(transform().position()));
}

}  // namespace game
