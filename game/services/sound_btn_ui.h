#pragma once
// The sound toggle button: a click turns the switch over, then plays the click effect (heard only when
// sound is now on); the button's image shows the on or off sprite.
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/core/game_component.h"

namespace game {

class SoundBtnUI : public GameComponent {
public:
    SoundBtnUI();
    // Set by the scene.
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> btnImg;
    engine::Sprite soundOnSprite;
    engine::Sprite soundOffSprite;

    void OnClick();
    /// Shows the sprite of the switch's state.
    void UpdateInfo(bool isSoundOn);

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
