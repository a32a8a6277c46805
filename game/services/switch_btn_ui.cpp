/*
 * Ties a button's clicks and image to a switch supplied by the subclass, and undoes both links on
 * destruction.
 */
#include "game/services/switch_btn_ui.h"

#include "engine/core/game_object.h"

namespace game {

SwitchBtnUI::SwitchBtnUI() {
    DeclareReference(&SwitchBtnUI::btn);
    DeclareReference(&SwitchBtnUI::btnImg);
}

void SwitchBtnUI::Awake() {
    if (btn) clickListener_ = btn->onClick.AddListener([this] { OnClick(); });
    firstload = true;
}

void SwitchBtnUI::Start() {
    // Only Awake sets firstload, so a subclass that skips the base Awake is never bound.
    if (!firstload) return;
    firstload = false;
    bound_ = true;
    BindSwitch(CallBack<bool>(this, &SwitchBtnUI::UpdateInfo));
}

void SwitchBtnUI::OnDestroy() {
    // Built from the same object and method as in Start.
    if (bound_) UnbindSwitch(CallBack<bool>(this, &SwitchBtnUI::UpdateInfo));
    if (clickListener_ != 0 && btn) btn->onClick.RemoveListener(clickListener_);
}

void SwitchBtnUI::ShowSprite(bool isOn, const engine::Sprite& on, const engine::Sprite& off) {
    if (btnImg) btnImg->sprite = isOn ? on : off;
}

}  // namespace game
