#pragma once
// Text: a label in the game's font (see font.h), drawn in its rectangle by its alignment. The glyphs
// are rendered into a texture when first drawn and again only when the text, the size or the
// wrapping width changes; the colour is applied when drawing, so a colour tween costs no rendering.
// fontSize is in canvas units; the glyphs are rendered at the screen pixel size the canvas gives them.
// Texts take no pointer unless raycastTarget is set (a label on a button leaves the press to the
// button's image below it).
#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text();

    /// UTF-8; '\n' starts a new line.
    std::string text;
    /// Canvas units; values below 1 count as 1.
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Wrap lines at spaces to the rectangle's width; otherwise lines overflow the rectangle.
    bool wordWrap = false;

    /// The rendered glyphs for the current settings (rendered now if needed); nullptr when there is
    /// nothing to draw or no font.
    [[nodiscard]] std::shared_ptr<const Texture> texture();
    /// The size the rendered text takes, in canvas units; zero when nothing is drawn.
    [[nodiscard]] Vector2 preferredSize();

    void Draw(QuadSink& sink, float groupAlpha) override;

private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
    };
    [[nodiscard]] int PixelSize() const;
    [[nodiscard]] int WrapWidth() const;
    [[nodiscard]] float PixelsPerUnit() const;

    Key rendered_;
    bool hasRendered_ = false;
    std::shared_ptr<const Texture> texture_;
};

}  // namespace engine
