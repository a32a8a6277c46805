/*
 * Draws a text as a single textured quad placed in its rectangle. Layout is in canvas units but
 * glyphs are rendered in screen pixels, so the canvas scale multiplies the font size and wrap
 * width on the way in and divides the texture's size on the way out. The texture is kept until the
 * text or a setting it was rendered with changes.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Relies on the anchors being numbered row by row from the upper left: value 5 is column 2, row 1,
// so middle right.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}

}  // namespace

Text::Text() {
    color = Vector4(0.196f, 0.196f, 0.196f, 1.0f);
    raycastTarget = false;
}

float Text::PixelsPerUnit() const {
    const RectTransform* rect = rectTransform();
    const Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    return canvas ? canvas->effectiveScaleFactor() : 1.0f;
}

int Text::PixelSize() const {
    return static_cast<int>(std::lround(static_cast<float>(fontSize < 1 ? 1 : fontSize) * PixelsPerUnit()));
}

// Zero tells the renderer to break only at '\n'; it results when wrapping is off, without a
// rectangle, or when the width rounds to nothing.
int Text::WrapWidth() const {
    const RectTransform* rect = wordWrap ? rectTransform() : nullptr;
    return rect ? static_cast<int>(std::lround(std::fmax(rect->rect().width(), 0.0f) * PixelsPerUnit())) : 0;
}

std::shared_ptr<const Texture> Text::texture() {
    const int pixelSize = PixelSize(), wrapWidth = WrapWidth();
    // Compared field by field: no copy of the text while nothing changes.
    const bool current = hasRendered_ && rendered_.text == text && rendered_.pixelSize == pixelSize &&
                         rendered_.wrapWidth == wrapWidth && rendered_.alignment == alignment;
    if (!current) {
        static constexpr HorizontalAlign kAlign[3] = {HorizontalAlign::Left, HorizontalAlign::Center,
                                                      HorizontalAlign::Right};
        rendered_ = Key{text, pixelSize, wrapWidth, alignment};
        texture_ = Fonts::Render(pixelSize, text, wrapWidth, kAlign[Column(alignment)]);
        // Set even when the result is null, so a text with nothing to draw is not rendered again
        // on each call.
        hasRendered_ = true;
    }
    return texture_;
}

Vector2 Text::preferredSize() {
    const std::shared_ptr<const Texture> glyphs = texture();
    if (!glyphs) return Vector2(0.0f);
    return Vector2(static_cast<float>(glyphs->width()), static_cast<float>(glyphs->height())) /
           PixelsPerUnit();
}

void Text::Draw(QuadSink& sink, float groupAlpha) {
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    Quad2D quad;
    quad.color = DrawnColor(groupAlpha);
    // Tested before the texture is asked for, so an invisible text costs no rendering; the negated
    // form also stops a NaN alpha.
    if (!(quad.color.a > 0.0f)) return;
    quad.texture = texture();
    if (!quad.texture) return;
    const Vector2 block = preferredSize();
    const UiRect area = rect->rect();
    Vector2 lo;
    const int column = Column(alignment), row = Row(alignment);
    // A block larger than the rectangle is not clipped but hangs over: 120 units centred on a span
    // from -50 to 50 start at -60.
    lo.x =
        column == 0 ? area.min.x : (column == 1 ? area.center().x - block.x * 0.5f : area.max().x - block.x);
    lo.y = row == 2 ? area.min.y : (row == 1 ? area.center().y - block.y * 0.5f : area.max().y - block.y);
    const Vector2 hi = lo + block;
    const Vector2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    const Matrix4 m = transform().localToWorldMatrix();
    for (int i = 0; i < 4; ++i) quad.corners[i] = Vector2(m * Vector4(local[i], 0.0f, 1.0f));
    sink.Draw(quad);
}

}  // namespace engine
