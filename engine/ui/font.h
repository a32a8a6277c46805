#pragma once
// Fonts: TrueType text rendered into textures with stb_truetype, for the whole process.
//
// The default font is DejaVu Sans from Debian's fonts-dejavu-core, found at run time: first
// /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf, then a file named DejaVuSans.ttf anywhere under
// /usr/share/fonts, /usr/local/share/fonts, ~/.local/share/fonts and ~/.fonts, then (a last resort)
// the first .ttf file found there in name order. No fontconfig is needed.
//
// Each font file is opened once and mapped read-only, so only the pages of the glyphs drawn become
// resident; one open font serves every size. Loading never crashes: a font that cannot be found or
// opened, or that is not a sound TrueType font (cut short, garbage, tables pointing outside the
// file), gives one clear error line (once per file for the whole run) and the texts that need it
// draw nothing. Characters the font lacks (DejaVu has no CJK glyphs) or whose outline is damaged are
// left out, and malformed UTF-8 bytes are skipped; the rest is rendered.
//
// Any thread, one at a time: a mutex guards the fonts, so a second thread may render texts while
// the window opens and hand over to the main thread afterwards.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

class Fonts {
public:
    /// The font texts use when they name none; empty (after one error line) when there is none.
    [[nodiscard]] static std::filesystem::path DefaultFontPath();
    /// Makes `path` the default font (a bundled font, tests); an empty path returns to the search.
    static void SetDefaultFontPath(std::filesystem::path path);

    /// `utf8` in the font at `path` (empty: the default font) at `pixelSize` pixels (1 to 2048, the
    /// font's em): white glyphs with their coverage in alpha, kerned, one line per '\n', lines aligned
    /// by `align`; lines longer than `wrapWidth` pixels wrap at spaces (0: only at '\n'; a word wider
    /// than that keeps a line of its own). The texture is as wide as the widest line and as tall as
    /// the lines at the font's line advance. nullptr when there is nothing to draw or the font is
    /// missing.
    [[nodiscard]] static std::shared_ptr<Texture> Render(const std::filesystem::path& path, int pixelSize,
                                                         std::string_view utf8, int wrapWidth,
                                                         HorizontalAlign align);
};

}  // namespace engine
