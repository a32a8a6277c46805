#pragma once
// GameJoystick: the joystick's pop in and shrink away. ShowJoystick pops its object's scale to 1.2 in
// 0.2 s and then to 1 in 0.1 s; HideJoystick shrinks it to 0 in 0.3 s. Neither changes whether the
// object is active: creation hides it (scale 0, object inactive) and only the scene or another
// component activates it again. Each enable places it at (0.26, 0, −2.4) in the world and pops it in.
// Creation writes its world position to the log as "(x.xx, y.yy, z.zz)".
#include "game/core/game_component.h"

namespace game {

class GameJoystick : public GameComponent {
public:
    /// Handler of ShowJoystick: the two-stage pop of the scale.
    void Show();
    /// Handler of HideJoystick: scale to 0.
    void Hide();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Pop();
};

}  // namespace game
