#pragma once
// Bitmap: RGBA pixels, 8 bits a channel, row 0 at the top, as a PNG file stores them; and the PNG
// reading and writing (stb underneath) that screen capture and the window tests use.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y) counted from the top left; zero outside the image.
    [[nodiscard]] std::array<uint8_t, 4> At(int x, int y) const;
};

/// The PNG file of `image`; empty, with an error line, when the image is empty or does not match its size.
[[nodiscard]] std::vector<uint8_t> EncodePng(const Bitmap& image);
/// Writes `bytes` to the file at `path` (making its folder). False, with an error line naming the
/// cause, when any of it could not be written (a full disk included); a partly written file is removed.
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
/// Writes `image` as a PNG at `path` (making its folder). False, with an error line, when it fails.
bool WritePng(const std::filesystem::path& path, const Bitmap& image);
/// Reads a PNG (or any image stb reads) as RGBA; nothing, with an error line, when it cannot.
[[nodiscard]] std::optional<Bitmap> ReadPng(const std::filesystem::path& path);

}  // namespace engine
