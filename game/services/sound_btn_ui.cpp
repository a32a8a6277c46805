/*
 * Fills SwitchBtnUI's hooks with AudioManager's sound switch. OnClick never touches the image: the
 * change comes back through the bound UpdateInfo, which picks the sprite.
 */
#include "game/services/sound_btn_ui.h"

#include "game/services/audio_manager.h"

namespace game {

void SoundBtnUI::OnClick() {
    AudioManager::Switch();
    AudioManager::PlaySFX(0);
}

void SoundBtnUI::UpdateInfo(bool isSoundOn) {
    ShowSprite(isSoundOn, soundOnSprite, soundOffSprite);
}

void SoundBtnUI::BindSwitch(const CallBack<bool>& listener) {
    AudioManager::BindEvent(listener);
}

void SoundBtnUI::UnbindSwitch(const CallBack<bool>& listener) {
    AudioManager::UnbindEvent(listener);
}

}  // namespace game
