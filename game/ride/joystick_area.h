#pragma once
// JoystickArea: on the on-screen joystick's touch area. The area takes the pointer only during the
// ride: it opens on ShowJoystick (the ride starts) and closes on HideJoystick (the drop, or the end of
// the count-down), and it starts closed. Closed, the joystick control is switched off (it reads 0 and
// takes no press, the arrow keys included) and neither its base (the control's own graphic) nor its
// handle (the control's `handle`, else its first child) takes the pointer, so a press on its place in
// the posing view reaches the limb handle under it. Other children of the area are left as they are.
#include "engine/core/ref.h"
#include "engine/ui/on_screen_joystick.h"
#include "game/core/game_component.h"

namespace game {

class JoystickArea : public GameComponent {
public:
    JoystickArea();
    /// The control whose area this is.
    engine::Ref<engine::OnScreenJoystick> joystick;

    /// Handler of ShowJoystick: the area takes the pointer.
    void Open();
    /// Handler of HideJoystick: the area lets the pointer through.
    void Close();
    [[nodiscard]] bool isOpen() const { return open_; }

protected:
    void Awake() override;

private:
    void Set(bool open);
    bool open_ = false;
};

}  // namespace game
