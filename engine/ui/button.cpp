/*
 * Turns pointer events into clicks and keeps the target graphic's tint in step with the state. A
 * press sets both flags from IsInteractable; release clears only pressed_, so armed_ survives for
 * the click that may follow. RefreshTint works from the current state each time it is called.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <string>

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>())
            if (group->enabled() && !group->interactable) return false;
    return true;
}

Graphic* Button::Target() const {
    if (Graphic* target = targetGraphic.get()) return target;
    return GetComponent<Graphic>();
}

void Button::RefreshTint() {
    Graphic* target = Target();
    if (!target) return;
    if (!IsInteractable()) {
        // Dropped here so the pressed tint does not return if the button becomes interactable
        // again mid-press; armed_ stays, so that press can still click.
        pressed_ = false;
        target->SetTint(colors.disabledColor);
    } else {
        target->SetTint(pressed_ ? colors.pressedColor : colors.normalColor);
    }
}

void Button::OnUiPointerDown(const Vector2& /*screen*/) {
    pressed_ = IsInteractable();
    armed_ = pressed_;
}

void Button::OnUiPointerUp(const Vector2& /*screen*/) {
    pressed_ = false;
}

void Button::OnUiPointerClick(const Vector2& /*screen*/) {
    // Cleared before listeners run, so one press yields at most one click.
    const bool armed = armed_;
    armed_ = false;
    if (!armed || !IsInteractable()) return;  // pressed while not interactable: no click
    onClick.EmitGuarded(this, "onClick");
}

void Button::OnDisable() {
    pressed_ = false;
    armed_ = false;
    if (Graphic* target = Target()) target->SetTint(Vector4(1.0f));
}

void Button::RemapReferences(const CloneMap& map) {
    targetGraphic.Remap(map);
}

}  // namespace engine
