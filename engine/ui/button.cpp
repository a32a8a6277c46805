/*
 * Turns pointer callbacks into listener calls and keeps a target graphic's tint in step with the
 * button's state. A press sets pressed_ and armed_ together, a release clears only pressed_, and
 * the click consumes armed_ before it invokes onClick. The pointer handlers set no tint:
 * RefreshTint derives it from the current state when it is next called.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <string>

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/ui/canvas_group.h"

namespace engine {

int UiEvent::AddListener(std::function<void()> listener) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void UiEvent::RemoveListener(int id) {
    // Ids are not handed out again after a removal, so an unknown or already removed id matches
    // nothing.
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void UiEvent::Invoke(const Component* owner) const {
    // A snapshot: listeners that add or remove listeners change the next click, not this one.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        if (listener) Guard(owner, "onClick", listener);
}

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
        // Dropping the press here keeps the pressed tint from returning if the button becomes
        // interactable again before the release; armed_ is left alone.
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
    const bool armed = armed_;
    armed_ = false;
    if (!armed || !IsInteractable()) return;  // pressed while not interactable: no click
    onClick.Invoke(this);
}

void Button::OnDisable() {
    pressed_ = false;
    armed_ = false;
    // Tints multiply, so all ones restores the graphic's own colour.
    if (Graphic* target = Target()) target->SetTint(Vector4(1.0f));
}

void Button::RemapReferences(const CloneMap& map) {
    targetGraphic.Remap(map);
}

}  // namespace engine
