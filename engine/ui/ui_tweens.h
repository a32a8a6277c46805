#pragma once
// Tweens of UI values, built on the tween service's getter/setter tweens (same eases, loops, sequences
// and kill rules; default ease OutQuad). Each reads its start value when it starts running.
// Targets: an anchored-position tween targets the rect's object (killing the tweens of the object or
// of its transform stops it, as it does a scale or move tween); a colour or alpha tween targets the
// graphic or canvas group it changes. A tween whose target is destroyed stops silently.
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class TweenService;

/// The anchored position to `position`.
Tween TweenAnchorPos(TweenService& tweens, RectTransform& rect, const Vector2& position, float duration);
Tween TweenAnchorPosX(TweenService& tweens, RectTransform& rect, float x, float duration);
Tween TweenAnchorPosY(TweenService& tweens, RectTransform& rect, float y, float duration);
/// The graphic's colour, alpha included, to `color`.
Tween TweenColor(TweenService& tweens, Graphic& graphic, const Vector4& color, float duration);
/// The graphic's alpha alone to `alpha`.
Tween TweenFade(TweenService& tweens, Graphic& graphic, float alpha, float duration);
/// The group's alpha to `alpha`.
Tween TweenFade(TweenService& tweens, CanvasGroup& group, float alpha, float duration);

}  // namespace engine
