// The renderer's screen capture: reading the frame back, PNG files, the end-of-frame screenshot and
// the kept last frame.
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "engine/camera/screen.h"
#include "engine/core/log.h"

namespace engine {

std::optional<Bitmap> Renderer::ReadFrame() const {
    if (!gpu_) return std::nullopt;
    const Screen screen = Screen::SizeOf(scene_);
    Bitmap image{screen.width(), screen.height(), {}};
    const size_t row = static_cast<size_t>(image.width) * 4u;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(image.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(image.height - 1 - y) * row], row);
    // The screen is opaque: what blending left in the alpha channel is not part of the picture.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool Renderer::CaptureToPng(const std::filesystem::path& path) {
    const std::optional<Bitmap> image = ReadFrame();
    if (!image) {
        Log::Error("cannot capture {}: nothing is drawn without a window", path.string());
        return false;
    }
    return WritePng(path, *image);
}

void Renderer::CaptureAtEndOfFrame(std::filesystem::path path) {
    pendingCaptures_.push_back(std::move(path));
}

void Renderer::SetKeepLastFrame(bool keep) {
    keepLastFrame_ = keep;
    if (!keep) lastFrame_ = {};
}

bool Renderer::WriteLastFrame(const std::filesystem::path& path) const {
    if (lastFrame_.empty()) {
        Log::Error("cannot capture {}: no frame was drawn", path.string());
        return false;
    }
    return WritePng(path, lastFrame_);
}

void Renderer::EndOfFrame() {
    if (!pendingCaptures_.empty()) {
        std::optional<Bitmap> image = ReadFrame();
        for (const std::filesystem::path& path : pendingCaptures_) {
            if (!image) {
                Log::Error("cannot capture {}: nothing is drawn without a window", path.string());
                ++capturesFailed_;
            } else if (WritePng(path, *image)) {
                Log::Info("screenshot written to {}", path.string());
            } else {
                ++capturesFailed_;
            }
        }
        pendingCaptures_.clear();
        if (keepLastFrame_ && image) {
            lastFrame_ = std::move(*image);
            return;
        }
    }
    if (keepLastFrame_ && gpu_) {
        if (std::optional<Bitmap> image = ReadFrame()) lastFrame_ = std::move(*image);
    }
}

}  // namespace engine
