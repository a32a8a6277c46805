/*
 * Gives a graphic its rectangle and works out the colour its quads carry.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

Vector4 Graphic::DrawnColor(float groupAlpha) const {
    Vector4 drawn = color * tint_;
    // Only the group's factor is clamped, not color or tint_: a groupAlpha of 1.5 counts as 1.
    const float a = groupAlpha < 0.0f ? 0.0f : (groupAlpha > 1.0f ? 1.0f : groupAlpha);
    drawn.a *= a;
    return drawn;
}

}  // namespace engine
