#pragma once
// SwitchBtnUI: what the sound and the vibration buttons share. Each shows a class-level on/off switch
// on its button's image and turns it over when clicked. When created it listens to its button's
// clicks; before its first frame it binds UpdateInfo to the switch, which calls it with the switch's
// state at once and on every change. Both are connections it holds, so they end when it is destroyed
// (the switch outlives the button and must not call one that is gone).
#include <functional>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/core/game_component.h"

namespace game {

class SwitchBtnUI : public GameComponent {
public:
    // Set by the scene.
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> btnImg;

    /// The click: turns the switch over, with the button's own feedback.
    virtual void OnClick() = 0;
    /// Shows the sprite of the switch's state.
    virtual void UpdateInfo(bool on) = 0;

protected:
    SwitchBtnUI();
    void Awake() override;
    void Start() override;

    /// The class-level switch the button shows: binds a listener of its state.
    [[nodiscard]] virtual engine::Connection BindSwitch(std::function<void(bool)> listener) = 0;

    /// Puts `on` or `off` on the button's image, as `isOn` says.
    void ShowSprite(bool isOn, const engine::Sprite& on, const engine::Sprite& off);

private:
    bool firstload = false;
};

}  // namespace game
