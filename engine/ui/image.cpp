/*
 * Turns the laid-out rectangle, the sprite and the colour into a single quad for the sink, and
 * sends none when there is no rectangle or nothing visible.
 */
#include "engine/ui/image.h"

#include <array>

#include "engine/ui/rect_transform.h"

namespace engine {

void Image::Draw(QuadSink& sink, float groupAlpha) {
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    Quad2D quad;
    quad.color = DrawnColor(groupAlpha);
    // Written as a negated test so that a NaN alpha is dropped too.
    if (!(quad.color.a > 0.0f)) return;  // fully transparent: nothing to see
    const std::array<Vector3, 4> corners = rect->CornersAsLaidOut();
    for (int i = 0; i < 4; ++i) quad.corners[i] = Vector2(corners[i]);
    if (sprite.texture) {
        quad.texture = sprite.texture;
        quad.uvMin = sprite.uvMin;
        quad.uvMax = sprite.uvMax;
    }
    if (fillMethod == FillMethod::Radial360) {
        // NaN reads as empty.
        quad.radialFill = fillAmount >= 1.0f ? 1.0f : (fillAmount > 0.0f ? fillAmount : 0.0f);
    }
    sink.Draw(quad);
}

}  // namespace engine
