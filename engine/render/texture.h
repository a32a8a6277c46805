#pragma once
// Texture: an image in memory, RGBA with 8 bits a channel, row 0 at the top. The renderer uploads
// it on first use and again whenever its version changes, so code that draws into the pixels calls
// MarkChanged() afterwards. Textures are shared (std::shared_ptr) between the things that show them.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height)
        : width_(width > 0 ? width : 1),
          height_(height > 0 ? height : 1),
          pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 255) {}

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] std::vector<uint8_t>& pixels() { return pixels_; }
    [[nodiscard]] const std::vector<uint8_t>& pixels() const { return pixels_; }
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        uint8_t* p =
            &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
    void MarkChanged() { ++version_; }
    [[nodiscard]] uint64_t version() const { return version_; }

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace engine
