#pragma once
// Stick: tilts a stick model with the on-screen joystick. Each frame its local rotation becomes the
// Euler angles (h × 30 − 90, 0, 0) degrees, h the joystick's horizontal axis: −120° at full left,
// −90° when released, −60° at full right. Without a joystick it stays as it is.
#include "engine/core/ref.h"
#include "engine/ui/on_screen_joystick.h"
#include "game/core/game_component.h"

namespace game {

class Stick : public GameComponent {
public:
    Stick();
    /// The control whose horizontal axis tilts the stick.
    engine::Ref<engine::OnScreenJoystick> virtualJoystick;

protected:
    void Update() override;
};

}  // namespace game
