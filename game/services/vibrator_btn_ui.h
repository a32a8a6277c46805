#pragma once
// The vibration toggle button: a click turns the switch over and asks for a buzz (heard only when
// vibration is now on); the button's image shows the on or off sprite. On tablets and music players
// ("Pad"/"Pod" in the device model) the button is not offered: it hides its own object when created.
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/core/game_component.h"

namespace game {

class VibratorBtnUI : public GameComponent {
public:
    VibratorBtnUI();
    // Set by the scene.
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> btnImg;
    engine::Sprite vibratorOnSprite;
    engine::Sprite vibratorOffSprite;

    void OnClick();
    /// Shows the sprite of the switch's state.
    void UpdateInfo(bool isVibratorEnable);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool firstload = false;
    int clickListener_ = 0;  // 0 = none
    bool bound_ = false;
};

}  // namespace game
