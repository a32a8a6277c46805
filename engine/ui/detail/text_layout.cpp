#include "engine/ui/detail/text_layout.h"

#include "engine/ui/detail/utf8.h"

namespace engine::detail {
namespace {

/// The metrics of a text's glyphs at one size, looked up once: each glyph's advance, its kerning
/// with the glyph before it and its ink's horizontal extent.
class Typesetter {
public:
    Typesetter(FontFace& font, float scale, const std::vector<int>& glyphs) : glyphs_(glyphs) {
        const stbtt_fontinfo& info = font.info();
        metrics_.resize(glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const int glyph = glyphs[i];
            if (glyph == Glyphs::kNewline) continue;
            Metrics& m = metrics_[i];
            int advance = 0, bearing = 0, x0 = 0, x1 = 0;
            stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
            m.advance = static_cast<float>(advance) * scale;
            if (i > 0 && glyphs[i - 1] != Glyphs::kNewline)
                m.kern = static_cast<float>(font.Kerning(glyphs[i - 1], glyph)) * scale;
            if (stbtt_GetGlyphBox(&info, glyph, &x0, nullptr, &x1, nullptr) && x1 > x0) {
                m.inked = true;
                m.left = static_cast<float>(x0) * scale;
                m.right = static_cast<float>(x1) * scale;
            }
        }
    }

    /// Lays the run [begin, end) of the glyphs on one line from x = 0.
    void SetLine(size_t begin, size_t end, Layout& layout) const {
        layout.lines.push_back(Measure(begin, end, &layout.placed));
    }
    /// The width of the run [begin, end) set on one line.
    [[nodiscard]] float Width(size_t begin, size_t end) const {
        const Layout::Line line = Measure(begin, end, nullptr);
        return line.right - line.left;
    }

private:
    struct Metrics {
        float advance = 0.0f, kern = 0.0f, left = 0.0f, right = 0.0f;
        bool inked = false;
    };

    Layout::Line Measure(size_t begin, size_t end, std::vector<Layout::Placed>* placed) const {
        Layout::Line line;
        line.begin = placed ? placed->size() : 0;
        float pen = 0.0f;
        for (size_t i = begin; i < end; ++i) {
            const Metrics& m = metrics_[i];
            if (i > begin) pen += m.kern;
            if (placed) placed->push_back({glyphs_[i], pen});
            if (m.inked) {
                line.left = std::min(line.left, pen + m.left);
                line.right = std::max(line.right, pen + m.right);
            }
            pen += m.advance;
        }
        line.right = std::max(line.right, pen);
        line.end = placed ? placed->size() : 0;
        return line;
    }

    const std::vector<int>& glyphs_;
    std::vector<Metrics> metrics_;
};

/// Lines at each '\n', and where a line is wider than `wrapWidth` (when positive), at its last space
/// that keeps it within (a word wider than the width keeps a line of its own).
Layout Set(const Typesetter& setter, const std::vector<int>& glyphs, int space, int wrapWidth) {
    Layout layout;
    size_t paragraph = 0;
    for (size_t i = 0; i <= glyphs.size(); ++i) {
        if (i < glyphs.size() && glyphs[i] != Glyphs::kNewline) continue;
        size_t begin = paragraph;
        if (wrapWidth > 0) {
            const float limit = static_cast<float>(wrapWidth);
            size_t lastBreak = begin;  // the space after the last word that fits; `begin`: none yet
            for (size_t k = begin; k < i; ++k) {
                if (glyphs[k] != space) continue;
                if (k > begin && setter.Width(begin, k) > limit && lastBreak > begin) {
                    setter.SetLine(begin, lastBreak, layout);
                    begin = lastBreak + 1;
                }
                lastBreak = k;
            }
            if (i > begin && setter.Width(begin, i) > limit && lastBreak > begin) {
                setter.SetLine(begin, lastBreak, layout);
                begin = lastBreak + 1;
            }
        }
        setter.SetLine(begin, i, layout);
        paragraph = i + 1;
    }
    return layout;
}

}  // namespace

Glyphs GlyphsOf(const FontFace& font, std::string_view utf8) {
    Glyphs text;
    text.glyphs.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        if (!DecodeUtf8(utf8, i, cp)) continue;
        if (cp == '\n') {
            text.glyphs.push_back(Glyphs::kNewline);
            continue;
        }
        if (cp < 0x20) continue;
        const int glyph = font.Glyph(cp);
        if (glyph == 0) continue;
        if (cp == ' ')
            text.space = glyph;
        else
            text.anyInk = true;
        text.glyphs.push_back(glyph);
    }
    return text;
}

Layout SetLines(FontFace& font, float scale, const Glyphs& glyphs, int wrapWidth) {
    const Typesetter setter(font, scale, glyphs.glyphs);
    return Set(setter, glyphs.glyphs, glyphs.space, std::max(wrapWidth, 0));
}

}  // namespace engine::detail
