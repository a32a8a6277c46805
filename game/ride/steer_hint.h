#pragma once
// SteerHint: tells a new player to steer. A left-right arrow with a short label beside the joystick,
// hidden (scale 0) until the ride: `delay` seconds after ShowJoystick (when the riding view has taken
// the screen over and the joystick model has popped in) it pops in, and while it shows its `arrow`
// sways from side to side. The first frame the joystick reads a deflection the player has steered:
// the hint shrinks away and does not come back for the rest of the run (a deflection before it showed
// keeps it from showing at all). HideJoystick (the drop, the end of the count-down) shrinks it away
// too, and the next ride shows it again until the player steers. It changes nothing but its own look.
#include "engine/core/ref.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_component.h"

namespace game {

class SteerHint : public GameComponent {
public:
    SteerHint();
    /// The joystick whose first deflection ends the hint.
    engine::Ref<engine::OnScreenJoystick> joystick;
    /// The part that sways (the arrow); left where it is when unset.
    engine::Ref<engine::RectTransform> arrow;
    /// Seconds from ShowJoystick to the pop.
    float delay = 0.8f;
    /// How far the arrow sways to each side of its rest place, in UI units, and the seconds of one sway.
    float sway = 14.0f;
    float swayTime = 0.45f;

    /// Handler of ShowJoystick: the pop is scheduled, unless the player has steered already.
    void Show();
    /// Handler of HideJoystick: shrinks the hint away (and drops a pending pop).
    void Hide();
    /// Scheduled by Show: pops the hint in and starts the sway.
    void Appear();
    [[nodiscard]] bool isShown() const { return shown_; }
    [[nodiscard]] bool hasSteered() const { return steered_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void StopSway();
    engine::Vector2 armRest_{0.0f};
    bool shown_ = false;
    bool steered_ = false;
};

}  // namespace game
