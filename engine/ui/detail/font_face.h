#pragma once
// The shipped font handed to stb_truetype, with what the texts look up again and again kept: the
// kerning of glyph pairs and the images of glyphs at each size and quarter-pixel pen position (both
// bounded, so a run that draws many sizes holds bounded memory).
#include <stb_truetype.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::detail {

class FontFace {
public:
    /// Takes the font's bytes (the shipped font: see font_file.h, nothing here checks them).
    explicit FontFace(std::vector<uint8_t> bytes);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Empty when stb_truetype took the font, else why not.
    [[nodiscard]] const std::string& error() const { return error_; }

    /// The glyph for `codePoint`, or 0 when the font lacks it.
    [[nodiscard]] int Glyph(uint32_t codePoint) const;
    /// The kerning of the pair in font units (stb_truetype walks every pair-adjustment lookup for each
    /// pair, so each is looked up once).
    int Kerning(int first, int second);
    /// The scale that makes the em `pixelSize` pixels.
    [[nodiscard]] float ScaleFor(float pixelSize) const;

    /// Draws `glyph` with its pen at (`x`, `baseline`) of the coverage `buffer` (`width` x `height`),
    /// blending it over what is there; parts outside the buffer are cut off. Pen positions are taken
    /// to a quarter of a pixel.
    void DrawGlyph(int glyph, int pixelSize, float scale, float x, int baseline, std::vector<uint8_t>& buffer,
                   int width, int height);

    [[nodiscard]] const stbtt_fontinfo& info() const { return info_; }
    [[nodiscard]] float ascent() const { return static_cast<float>(ascent_); }
    [[nodiscard]] float lineHeight() const { return static_cast<float>(lineHeight_); }

private:
    /// The image of `glyph` at `pixelSize` with its pen `quarter` quarters of a pixel on, drawn the
    /// first time and kept.
    const std::vector<uint8_t>& GlyphImage(int glyph, int pixelSize, int quarter, float scale, int x0, int y0,
                                           int w, int h);

    std::vector<uint8_t> bytes_;
    stbtt_fontinfo info_{};
    std::string error_;
    int ascent_ = 0;
    int lineHeight_ = 0;
    std::unordered_map<uint32_t, int16_t> kerning_;
    std::unordered_map<uint32_t, std::vector<uint8_t>> images_;
    size_t imageBytes_ = 0;
    std::vector<uint8_t> scratch_;
};

}  // namespace engine::detail
