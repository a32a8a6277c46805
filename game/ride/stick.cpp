/*
 * Sets an absolute angle each frame, so nothing builds up: h = 0.5 gives 0.5 × 30 − 90 = −75
 * degrees.
 */
#include "game/ride/stick.h"

#include "engine/core/clone_map.h"
#include "engine/core/transform.h"

namespace game {

Stick::Stick() {
    DeclareReference(&Stick::virtualJoystick);
}

void Stick::Update() {
    const engine::OnScreenJoystick* joystick = virtualJoystick.get();
    if (!joystick) return;
    const float h = joystick->Horizontal();
    transform().SetLocalEulerAngles(engine::Vector3(h * 30.0f - 90.0f, 0.0f, 0.0f));
}

}  // namespace game
