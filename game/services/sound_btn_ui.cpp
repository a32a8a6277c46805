/*
 * Passes the button's clicks, sprite choice and listener binding on to AudioManager's class-level
 * operations; the button itself keeps no copy of the on/off state.
 */
#include "game/services/sound_btn_ui.h"

#include <utility>

#include "game/services/audio_manager.h"

namespace game {

void SoundBtnUI::OnClick() {
    AudioManager::Switch();
    AudioManager::PlaySFX(0);
}

void SoundBtnUI::UpdateInfo(bool isSoundOn) {
    ShowSprite(isSoundOn, soundOnSprite, soundOffSprite);
}

engine::Connection SoundBtnUI::BindSwitch(std::function<void(bool)> listener) {
    return AudioManager::BindEvent(std::move(listener));
}

}  // namespace game
