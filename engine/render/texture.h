#pragma once
// Texture: an image in memory, RGBA with 8 bits a channel, row 0 at the top. The renderer uploads
// it on first use and again whenever its version changes, so code that draws into the pixels calls
// MarkChanged() afterwards. Textures are shared (std::shared_ptr) between the things that show them.
//
// A texture drawn in code can be made with a painter instead: its size is known at once, but its
// pixels are drawn the first time anything asks for them (the renderer's upload), so a headless run,
// which uploads nothing, never draws them. Once uploaded, a painter's pixels that nothing changed
// are let go (the GPU has its copy) and painted again should anything ask for them later. Main
// thread only, like the rest of the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height)
        : width_(width > 0 ? width : 1),
          height_(height > 0 ? height : 1),
          pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 255) {}
    /// `paint` fills the texture (opaque white at first) when its pixels are first asked for.
    Texture(int width, int height, std::function<void(Texture&)> paint)
        : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), painter_(std::move(paint)) {
        unpainted_ = static_cast<bool>(painter_);
    }

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] std::vector<uint8_t>& pixels() {
        Paint();
        return pixels_;
    }
    [[nodiscard]] const std::vector<uint8_t>& pixels() const {
        Paint();
        return pixels_;
    }
    /// True when texture coordinates beyond [0, 1] repeat the image (a small tile over a large
    /// surface); by default they stop at its edge. Takes effect at the next upload.
    void SetRepeating(bool repeating) { repeating_ = repeating; }
    [[nodiscard]] bool repeating() const { return repeating_; }
    /// False while a painter's pixels have not been drawn yet (or were let go since).
    [[nodiscard]] bool painted() const { return !unpainted_; }
    /// Lets go of the pixels when a painter drew them and they have not changed since (MarkChanged);
    /// they are painted again when next asked for. The renderer does this once it has uploaded them.
    void ReleasePaintedPixels() const {
        if (!painter_ || unpainted_ || version_ != paintedVersion_) return;
        std::vector<uint8_t>().swap(pixels_);
        unpainted_ = true;
    }
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        Paint();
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
    void Paint() const {
        if (!unpainted_) return;
        unpainted_ = false;  // first: the painter draws through SetPixel and pixels()
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 255);
        painter_(const_cast<Texture&>(*this));  // drawing in is what a first look means
        paintedVersion_ = version_;
    }

    int width_;
    int height_;
    mutable std::vector<uint8_t> pixels_;
    std::function<void(Texture&)> painter_;
    mutable bool unpainted_ = false;
    bool repeating_ = false;
    uint64_t version_ = 1;
    mutable uint64_t paintedVersion_ = 0;
};

}  // namespace engine
