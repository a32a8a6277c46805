#include "game/services/sound_btn_ui.h"

#include "engine/core/game_object.h"
#include "game/services/audio_manager.h"

namespace game {

SoundBtnUI::SoundBtnUI() {
    DeclareReference(&SoundBtnUI::btn);
    DeclareReference(&SoundBtnUI::btnImg);
}

void SoundBtnUI::Awake() {
    if (btn) clickListener_ = btn->onClick.AddListener([this] { OnClick(); });
    firstload = true;
}

void SoundBtnUI::Start() {
    if (!firstload) return;
    firstload = false;
    bound_ = true;
    AudioManager::BindEvent(CallBack<bool>(this, &SoundBtnUI::UpdateInfo));
}

void SoundBtnUI::OnDestroy() {
    // The switch is class-level and outlives this button: it must not call a button that is gone.
    if (bound_) AudioManager::UnbindEvent(CallBack<bool>(this, &SoundBtnUI::UpdateInfo));
    if (clickListener_ != 0 && btn) btn->onClick.RemoveListener(clickListener_);
}

void SoundBtnUI::OnClick() {
    AudioManager::Switch();
    AudioManager::PlaySFX(0);
}

void SoundBtnUI::UpdateInfo(bool isSoundOn) {
    if (btnImg) btnImg->sprite = isSoundOn ? soundOnSprite : soundOffSprite;
}

}  // namespace game
