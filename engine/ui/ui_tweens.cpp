/*
 * Builds tweens of UI values by handing the tween service a getter, a setter, an end value and a
 * duration. Once the component is gone, the getter returns zeros and the setter does nothing.
 * Position tweens are targeted at the game object, colour and alpha tweens at the component
 * itself, which matters to code that looks tweens up by target.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/ref.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Getters and setters hold Refs: a component destroyed before its object is then left alone.
Tween AnchorAxis(TweenService& tweens, RectTransform& rect, int axis, float value, float duration) {
    const Ref<RectTransform> target(rect);
    return tweens
        .To([target, axis] { return target ? target->anchoredPosition()[axis] : 0.0f; },
            [target, axis](float v) {
                if (!target) return;
                // The position is read afresh on each write and only one axis replaced, so X and Y
                // tweens can run together on one object: at (10, 20), writing 15 to axis 0 gives
                // (15, 20).
                Vector2 p = target->anchoredPosition();
                p[axis] = v;
                target->SetAnchoredPosition(p);
            },
            value, duration)
        .SetTarget(rect.gameObject());
}

}  // namespace

// Writes both axes at each step, so it competes with a single-axis tween running on the same
// rectangle.
Tween TweenAnchorPos(TweenService& tweens, RectTransform& rect, const Vector2& position, float duration) {
    const Ref<RectTransform> target(rect);
    return tweens
        .To([target] { return target ? target->anchoredPosition() : Vector2(0.0f); },
            [target](Vector2 p) {
                if (target) target->SetAnchoredPosition(p);
            },
            position, duration)
        .SetTarget(rect.gameObject());
}

Tween TweenAnchorPosX(TweenService& tweens, RectTransform& rect, float x, float duration) {
    return AnchorAxis(tweens, rect, 0, x, duration);
}

Tween TweenAnchorPosY(TweenService& tweens, RectTransform& rect, float y, float duration) {
    return AnchorAxis(tweens, rect, 1, y, duration);
}

// Writes all four channels: the alpha of the end colour counts, and a TweenFade running on the
// same graphic would be overwritten or overwrite it.
Tween TweenColor(TweenService& tweens, Graphic& graphic, const Vector4& color, float duration) {
    const Ref<Graphic> target(graphic);
    return tweens
        .To([target] { return target ? target->color : Vector4(0.0f); },
            [target](Vector4 c) {
                if (target) target->color = c;
            },
            color, duration)
        .SetTarget(graphic);
}

// Touches alpha alone and leaves red, green and blue as they are at that moment.
Tween TweenFade(TweenService& tweens, Graphic& graphic, float alpha, float duration) {
    const Ref<Graphic> target(graphic);
    return tweens
        .To([target] { return target ? target->color.a : 0.0f; },
            [target](float a) {
                if (target) target->color.a = a;
            },
            alpha, duration)
        .SetTarget(graphic);
}

// Changes the group's single alpha value; the colours stored in the graphics stay untouched.
Tween TweenFade(TweenService& tweens, CanvasGroup& group, float alpha, float duration) {
    const Ref<CanvasGroup> target(group);
    return tweens
        .To([target] { return target ? target->alpha : 0.0f; },
            [target](float a) {
                if (target) target->alpha = a;
            },
            alpha, duration)
        .SetTarget(group);
}

}  // namespace engine
