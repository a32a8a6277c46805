#include "game/services/vibrator_btn_ui.h"

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "game/services/vibrator_manager.h"

namespace game {

VibratorBtnUI::VibratorBtnUI() {
    DeclareReference(&VibratorBtnUI::btn);
    DeclareReference(&VibratorBtnUI::btnImg);
}

void VibratorBtnUI::Awake() {
    if (VibratorManager::IsiPadOriPod()) {
        gameObject().SetActive(false);
        return;
    }
    if (btn) clickListener_ = btn->onClick.AddListener([this] { OnClick(); });
    firstload = true;
}

void VibratorBtnUI::Start() {
    if (!firstload) return;
    firstload = false;
    bound_ = true;
    VibratorManager::BindEvent(CallBack<bool>(this, &VibratorBtnUI::UpdateInfo));
}

void VibratorBtnUI::OnDestroy() {
    // The switch is class-level and outlives this button: it must not call a button that is gone.
    if (bound_) VibratorManager::UnbindEvent(CallBack<bool>(this, &VibratorBtnUI::UpdateInfo));
    if (clickListener_ != 0 && btn) btn->onClick.RemoveListener(clickListener_);
}

void VibratorBtnUI::OnClick() {
    VibratorManager::Switch();
    VibratorManager::Trigger(1);
}

void VibratorBtnUI::UpdateInfo(bool isVibratorEnable) {
    if (btnImg) btnImg->sprite = isVibratorEnable ? vibratorOnSprite : vibratorOffSprite;
}

}  // namespace game
