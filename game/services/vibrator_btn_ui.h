#pragma once
// The vibration toggle button: a click turns the switch over and asks for a buzz (heard only when
// vibration is now on); the button's image shows the on or off sprite. On tablets and music players
// ("Pad"/"Pod" in the device model) the button is not offered: it hides its own object when created.
#include "engine/ui/sprite.h"
#include "game/services/switch_btn_ui.h"

namespace game {

class VibratorBtnUI : public SwitchBtnUI {
public:
    // Set by the scene.
    engine::Sprite vibratorOnSprite;
    engine::Sprite vibratorOffSprite;

    void OnClick() override;
    void UpdateInfo(bool isVibratorEnable) override;

protected:
    void Awake() override;
    [[nodiscard]] engine::Connection BindSwitch(std::function<void(bool)> listener) override;
};

}  // namespace game
