#pragma once
// The font file the game ships, read whole into memory and accepted only when it is that very file.
//
// stb_truetype trusts every offset it reads from a font, so a font it is given must be one known to be
// sound: the shipped DejaVu Sans, recognised by its size and hash, needs no check of its tables of our
// own (a damaged copy fails the hash). The hash guards against damage, not against someone who can
// write into the game's folder (they could replace the program itself). The bytes are read, not
// mapped: a mapped file that is cut short while the game runs ends it with SIGBUS, and one overwritten
// in place changes under the glyphs already looked up; read once, nothing done to the file afterwards
// reaches the game.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine::detail {

/// The font the game draws its texts in, under the resource folder.
inline constexpr const char* kShippedFont = "fonts/DejaVuSans.ttf";
/// Its size and hash (FontHash): DejaVu Sans 2.37 as Debian's fonts-dejavu-core ships it.
inline constexpr uint64_t kShippedFontSize = 759720;
inline constexpr uint64_t kShippedFontHash = 0x3ad5fd8f038401e3u;

/// A 64-bit hash of `bytes`: FNV-1a's step taken over 64-bit words (little-endian, as on every target
/// we build for) in four lanes whose multiplications overlap. Any change of one word changes it. About
/// 0.25 ms for the font at -O2, where FNV-1a a byte at a time takes 1.3 ms.
[[nodiscard]] uint64_t FontHash(std::span<const uint8_t> bytes);

struct FontFile {
    std::vector<uint8_t> bytes;  // the whole file, when it is the shipped font
    std::string error;           // else why not ("No such file or directory", "it is 12 bytes, ...")
};

/// The file at `path`, when it is the shipped font byte for byte.
[[nodiscard]] FontFile ReadShippedFont(const std::filesystem::path& path);

}  // namespace engine::detail
