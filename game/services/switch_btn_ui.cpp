/*
 * Wires a button to its switch in two steps: Awake connects the click, then Start binds the
 * listener that repaints the image.
 */
#include "game/services/switch_btn_ui.h"

#include "engine/core/game_object.h"

namespace game {

SwitchBtnUI::SwitchBtnUI() {
    DeclareReference(&SwitchBtnUI::btn);
    DeclareReference(&SwitchBtnUI::btnImg);
}

void SwitchBtnUI::Awake() {
    if (btn) Connect(btn->onClick, &SwitchBtnUI::OnClick);
    firstload = true;
}

void SwitchBtnUI::Start() {
    // Only this class's Awake sets the flag, so a subclass that skips it binds nothing.
    if (!firstload) return;
    firstload = false;
    Hold(BindSwitch([this](bool on) { UpdateInfo(on); }));
}

void SwitchBtnUI::ShowSprite(bool isOn, const engine::Sprite& on, const engine::Sprite& off) {
    if (btnImg) btnImg->sprite = isOn ? on : off;
}

}  // namespace game
