#pragma once
// The sound toggle button: a click turns the switch over, then plays the click effect (heard only when
// sound is now on); the button's image shows the on or off sprite.
#include "engine/ui/sprite.h"
#include "game/services/switch_btn_ui.h"

namespace game {

class SoundBtnUI : public SwitchBtnUI {
public:
    // Set by the scene.
    engine::Sprite soundOnSprite;
    engine::Sprite soundOffSprite;

    void OnClick() override;
    void UpdateInfo(bool isSoundOn) override;

protected:
    [[nodiscard]] engine::Connection BindSwitch(std::function<void(bool)> listener) override;
};

}  // namespace game
