/*
 * Connects the shared button behaviour to VibratorManager's switch, which sends its state back
 * through UpdateInfo.
 */
#include "game/services/vibrator_btn_ui.h"

#include "engine/core/game_object.h"
#include "game/services/vibrator_manager.h"

namespace game {

void VibratorBtnUI::Awake() {
    if (VibratorManager::IsiPadOriPod()) {
        gameObject().SetActive(false);
        // Leaving before the base Awake means no click listener is added and firstload stays
        // false, so Start would not bind either.
        return;
    }
    SwitchBtnUI::Awake();
}

void VibratorBtnUI::OnClick() {
    VibratorManager::Switch();
    VibratorManager::Trigger(1);
}

void VibratorBtnUI::UpdateInfo(bool isVibratorEnable) {
    ShowSprite(isVibratorEnable, vibratorOnSprite, vibratorOffSprite);
}

void VibratorBtnUI::BindSwitch(const CallBack<bool>& listener) {
    VibratorManager::BindEvent(listener);
}

void VibratorBtnUI::UnbindSwitch(const CallBack<bool>& listener) {
    VibratorManager::UnbindEvent(listener);
}

}  // namespace game
