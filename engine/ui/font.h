#pragma once
// Texts drawn in the font the game ships (DejaVu Sans, resources/fonts/DejaVuSans.ttf, under the
// resource folder engine::FindResourceFolder finds), rendered into textures with stb_truetype.
//
// Only that font is drawn, and only when its bytes are the shipped ones (detail/font_file.h says why
// a font of any other origin is not taken). It is read whole when the first text is drawn and then
// kept, so nothing done to the file during a run reaches the game. Loading never crashes: a missing
// or damaged font gives one clear error line and the texts draw nothing; the game runs on. Characters
// the font lacks (DejaVu has no CJK glyphs) are left out, and malformed UTF-8 bytes are skipped; the
// rest is rendered.
//
// Any thread, one at a time: a mutex guards the font, so a second thread may render texts while the
// window opens and hand over to the main thread afterwards.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };

class Fonts {
public:
    /// Where the font is read from: the shipped font in the resource folder (empty, after one error
    /// line, when there is no resource folder), or what SetFontFile set.
    [[nodiscard]] static std::filesystem::path FontFile();
    /// Reads the font from `path` instead (tests: a copy, damaged or moved); it must still be the
    /// shipped font. An empty path goes back to the resource folder's.
    static void SetFontFile(std::filesystem::path path);

    /// `utf8` at `pixelSize` pixels (1 to 2048, the font's em): white glyphs with their coverage in
    /// alpha, kerned, one line per '\n', lines aligned by `align`; lines longer than `wrapWidth` pixels
    /// wrap at spaces (0: only at '\n'; a word wider than that keeps a line of its own). The texture
    /// is as wide as the widest line and as tall as the lines at the font's line advance. nullptr when
    /// there is nothing to draw or the font is missing or damaged.
    [[nodiscard]] static std::shared_ptr<Texture> Render(int pixelSize, std::string_view utf8, int wrapWidth,
                                                         HorizontalAlign align);
};

}  // namespace engine
