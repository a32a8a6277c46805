/*
 * Passes clicks, sprites and listener binding on to VibratorManager, and withdraws the button on
 * devices without the feature.
 */
#include "game/services/vibrator_btn_ui.h"

#include <utility>

#include "engine/core/game_object.h"
#include "game/services/vibrator_manager.h"

namespace game {

void VibratorBtnUI::Awake() {
    if (VibratorManager::IsiPadOriPod()) {
        gameObject().SetActive(false);
        // Skipping the base Awake leaves the click unconnected and firstload false, so Start would
        // bind nothing either.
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

engine::Connection VibratorBtnUI::BindSwitch(std::function<void(bool)> listener) {
    return VibratorManager::BindEvent(std::move(listener));
}

}  // namespace game
