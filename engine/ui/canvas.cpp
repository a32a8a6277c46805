/*
 * Flattens the object tree of a canvas into a back-to-front list of graphics, laying out
 * rectangles on the way down. Draw goes through Collect, which clears both lists and starts Visit
 * at the canvas's own object; Visit then recurses through the children. The lists are members
 * refilled on each pass, and enabling or disabling the canvas adds it to or takes it from the
 * scene's UiSystem.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, and a canvas found there counts whether or not it is enabled.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UiSystem::Of(scene()).Register(*this);
    // Place the canvas at once: code that puts objects at screen points converts through it.
    if (const RectTransform* rect = GetComponent<RectTransform>()) rect->Sync();
}

void Canvas::OnDisable() {
    UiSystem::Of(scene()).Unregister(*this);
}

const std::vector<Canvas::Element>& Canvas::Collect() {
    elements_.clear();
    buttons_.clear();
    if (isActiveAndEnabled()) {
        Vector2 size(0.0f), pivot(0.5f);
        if (const RectTransform* rect = GetComponent<RectTransform>()) rect->ParentFrame(size, pivot);
        Visit(gameObject(), 1.0f, true, size, pivot);
    }
    // Tints after the walk: a button may target a graphic met before the button itself.
    for (Button* button : buttons_) button->RefreshTint();
    return elements_;
}

// alpha, raycast and the frame are passed by value, so what one child changes reaches its own
// subtree but not its siblings.
void Canvas::Visit(GameObject& object, float alpha, bool raycast, Vector2 parentSize, Vector2 parentPivot) {
    if (!object.activeInHierarchy()) return;
    if (&object != &gameObject()) {
        const Canvas* nested = object.GetComponent<Canvas>();
        if (nested && !nested->enabled()) return;
    }
    // The frame the children are laid out in: this object's own, or none without a RectTransform.
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        rect->SyncIn(parentSize, parentPivot);
    } else {
        parentSize = Vector2(0.0f);
        parentPivot = Vector2(0.5f);
    }
    // Groups get a pass of their own so that one listed after a graphic on the same object still
    // affects it. Each alpha is clamped to 0..1 and multiplied in: 0.5 above 1.5 gives 0.5, 0.5
    // above 0.5 gives 0.25. Once a group turns raycast off, no group below can turn it on.
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (c->isDestroyed() || !c->enabled()) continue;
        if (const auto* group = ComponentCast<const CanvasGroup>(c)) {
            alpha *= group->alpha < 0.0f ? 0.0f : (group->alpha > 1.0f ? 1.0f : group->alpha);
            raycast = raycast && group->blocksRaycasts;
        }
    }
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* graphic = ComponentCast<Graphic>(c)) {
            if (graphic->rectTransform())
                elements_.push_back({graphic, alpha, raycast && graphic->raycastTarget});
        } else if (auto* button = ComponentCast<Button>(c)) {
            buttons_.push_back(button);
        }
    }
    for (Transform* child : object.transform().children())
        Visit(child->gameObject(), alpha, raycast, parentSize, parentPivot);
}

void Canvas::Draw(QuadSink& sink) {
    // The loop walks elements_ itself, so a graphic's Draw must not call Collect on this canvas.
    for (const Element& element : Collect()) element.graphic->Draw(sink, element.alpha);
}

}  // namespace engine
