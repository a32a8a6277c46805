#pragma once
// A text set in lines: its glyphs (characters the font lacks, control characters and malformed
// UTF-8 left out), kerned, broken at each '\n' and, past a wrap width, at the last space that keeps
// a line within it (a word wider than the width keeps a line of its own).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/ui/detail/font_face.h"

namespace engine::detail {

/// A text's glyphs in order, kNewline for each '\n'.
struct Glyphs {
    static constexpr int kNewline = -1;
    std::vector<int> glyphs;
    int space = -2;       // the space's glyph, when the text has one
    bool anyInk = false;  // whether anything but spaces is left
};
[[nodiscard]] Glyphs GlyphsOf(const FontFace& font, std::string_view utf8);

/// Glyphs laid out at one size: each glyph's pen position on its line, and each line's extent.
struct Layout {
    struct Placed {
        int glyph;
        float x;  // of the pen, from the line's origin
    };
    struct Line {
        size_t begin = 0, end = 0;         // in `placed`
        float left = 0.0f, right = 0.0f;   // ink and advance, from the line's origin
        [[nodiscard]] int width() const {  // capped, so that no advance can overflow an int
            return static_cast<int>(std::min(std::ceil(right - left), 1e9f));
        }
    };
    std::vector<Placed> placed;
    std::vector<Line> lines;
};

/// `glyphs` set at `scale` in lines no wider than `wrapWidth` pixels (0: broken only at '\n').
[[nodiscard]] Layout SetLines(FontFace& font, float scale, const Glyphs& glyphs, int wrapWidth);

}  // namespace engine::detail
