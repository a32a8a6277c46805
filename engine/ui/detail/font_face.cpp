#include "engine/ui/detail/font_face.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {
namespace {

// The glyph images a face keeps, in bytes (a few hundred glyphs of the game's sizes), and the largest
// image it keeps (a larger one is drawn only where it shows).
constexpr size_t kKeptGlyphBytes = 256u * 1024u;
constexpr int64_t kLargestKeptGlyph = 256 * 256;
// The kerned pairs a face keeps (about 1 MB at most; the game's texts use a few hundred).
constexpr size_t kMostKernedPairs = 1u << 15;

/// Rasterizes `glyph` (its pen at the origin, `shift` pixels to the right) into `out`, the `w` x `h`
/// pixels from (`x0`, `y0`) on (y down from the baseline); what lies outside is cut off.
void Rasterize(const stbtt_fontinfo& info, int glyph, float scale, float shift, int x0, int y0, int w, int h,
               std::vector<uint8_t>& out) {
    out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&info, glyph, &vertices);
    if (count <= 0) {
        stbtt_FreeShape(&info, vertices);
        return;
    }
    // stb_truetype's rasterizer moves the edges that start above its bitmap onto the first row, unless
    // that row is the baseline; then an outline reaching above the bitmap (the part of a large glyph
    // cut off at the texture's top) would trip its assertion. One more row above, left out, avoids it.
    const int extra = y0 == 0 ? 1 : 0;
    std::vector<uint8_t> taller;
    std::vector<uint8_t>& target = extra ? taller : out;
    if (extra) taller.assign(static_cast<size_t>(w) * static_cast<size_t>(h + 1), 0);
    stbtt__bitmap bitmap{w, h + extra, w, target.data()};
    stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale, scale, shift, 0.0f, x0, y0 - extra, 1, nullptr);
    stbtt_FreeShape(&info, vertices);
    if (extra) std::copy(taller.begin() + w, taller.end(), out.begin());
}

}  // namespace

FontFace::FontFace(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (!stbtt_InitFont(&info_, bytes_.data(), 0)) {
        error_ = "stb_truetype cannot read it";
        return;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &lineGap);
    ascent_ = ascent;
    lineHeight_ = std::max(ascent - descent + lineGap, 1);
}

int FontFace::Glyph(uint32_t codePoint) const {
    return std::max(stbtt_FindGlyphIndex(&info_, static_cast<int>(codePoint)), 0);
}

int FontFace::Kerning(int first, int second) {
    const uint32_t pair = (static_cast<uint32_t>(first) << 16) | static_cast<uint32_t>(second);
    if (const auto it = kerning_.find(pair); it != kerning_.end()) return it->second;
    if (kerning_.size() >= kMostKernedPairs) kerning_.clear();
    const int units = stbtt_GetGlyphKernAdvance(&info_, first, second);
    kerning_.emplace(pair, static_cast<int16_t>(std::clamp(units, -32768, 32767)));
    return units;
}

float FontFace::ScaleFor(float pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&info_, pixelSize);
}

const std::vector<uint8_t>& FontFace::GlyphImage(int glyph, int pixelSize, int quarter, float scale, int x0,
                                                 int y0, int w, int h) {
    const uint32_t key = (static_cast<uint32_t>(glyph) << 16) | (static_cast<uint32_t>(pixelSize) << 2) |
                         static_cast<uint32_t>(quarter);
    if (const auto it = images_.find(key); it != images_.end()) return it->second;
    std::vector<uint8_t> image;
    Rasterize(info_, glyph, scale, static_cast<float>(quarter) * 0.25f, x0, y0, w, h, image);
    if (imageBytes_ + image.size() > kKeptGlyphBytes) {
        images_.clear();
        imageBytes_ = 0;
    }
    imageBytes_ += image.size();
    return images_.emplace(key, std::move(image)).first->second;
}

void FontFace::DrawGlyph(int glyph, int pixelSize, float scale, float x, int baseline,
                         std::vector<uint8_t>& buffer, int width, int height) {
    float left = std::floor(x);
    int quarter = static_cast<int>(std::lround((x - left) * 4.0f));
    if (quarter == 4) left += 1.0f, quarter = 0;
    const float shift = static_cast<float>(quarter) * 0.25f;
    const int pen = static_cast<int>(left);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info_, glyph, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
    const int from = std::max(pen + x0, 0), to = std::min(pen + x1, width);
    const int top = std::max(baseline + y0, 0), bottom = std::min(baseline + y1, height);
    if (from >= to || top >= bottom) return;
    // The image, whole when it is of a sensible size (kept), else only the part inside the buffer.
    const std::vector<uint8_t>* image = nullptr;
    int imageLeft = from, imageTop = top, imageWidth = to - from;
    if (static_cast<int64_t>(x1 - x0) * (y1 - y0) <= kLargestKeptGlyph) {
        image = &GlyphImage(glyph, pixelSize, quarter, scale, x0, y0, x1 - x0, y1 - y0);
        imageLeft = pen + x0;
        imageTop = baseline + y0;
        imageWidth = x1 - x0;
    } else {
        Rasterize(info_, glyph, scale, shift, from - pen, top - baseline, to - from, bottom - top, scratch_);
        image = &scratch_;
    }
    for (int y = top; y < bottom; ++y) {
        uint8_t* row = buffer.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        const uint8_t* ink = image->data() +
                             static_cast<size_t>(y - imageTop) * static_cast<size_t>(imageWidth) +
                             static_cast<size_t>(from - imageLeft);
        for (int k = 0; k < to - from; ++k) {
            uint8_t& pixel = row[from + k];
            pixel = static_cast<uint8_t>(pixel + (ink[k] * (255 - pixel) + 127) / 255);
        }
    }
}

}  // namespace engine::detail
