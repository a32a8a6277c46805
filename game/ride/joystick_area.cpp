/*
 * Turns the two joystick events into one open or closed state, which Set applies to the control
 * and to the graphics that take the pointer.
 */
#include "game/ride/joystick_area.h"

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game {

JoystickArea::JoystickArea() {
    DeclareReference(&JoystickArea::joystick);
}

void JoystickArea::Awake() {
    Listen(MyEventType::ShowJoystick, &JoystickArea::Open);
    Listen(MyEventType::HideJoystick, &JoystickArea::Close);
    if (!joystick)
        engine::Log::Warning("JoystickArea '{}': no joystick set; nothing to open or close", name());
    // Puts the control in the closed state at once, whatever the scene set.
    Set(false);
}

void JoystickArea::Open() {
    Set(true);
}

void JoystickArea::Close() {
    Set(false);
}

void JoystickArea::Set(bool open) {
    // Stored before the joystick check, so isOpen follows the events even without a control.
    open_ = open;
    engine::OnScreenJoystick* control = joystick.get();
    if (!control) return;
    control->SetEnabled(open);
    engine::Transform& base = control->transform();
    engine::Transform* handle = control->handle ? &control->handle->transform()
                                                : (base.childCount() > 0 ? base.GetChild(0) : nullptr);
    for (engine::Transform* part : {&base, handle}) {
        if (!part) continue;
        // The search from the base also meets its descendants, so there only graphics on the base
        // itself pass; under the handle every graphic found passes.
        for (engine::Graphic* graphic : part->gameObject().GetComponentsInChildren<engine::Graphic>(true))
            if (part == handle || &graphic->transform() == &base) graphic->raycastTarget = open;
    }
}

}  // namespace game
