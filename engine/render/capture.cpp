// The renderer's screen capture: reading the frame back, PNG files, the end-of-frame screenshot and
// the kept last frame.
#include "engine/render/renderer.h"

#include "engine/render/gl_functions.h"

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
    // A multisampled window keeps several samples a pixel until it is shown; reading it straight gives
    // one sample, with the jagged edges the player does not see. It is resolved into a plain buffer
    // first, as the display resolves it.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    GLuint resolved = 0, color = 0;
    if (sampleBuffers > 0) {
        // The plain buffer takes the window's own format, as a resolving blit asks.
        GLint alphaBits = 0;
        glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, GL_BACK,
                                              GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, image.width, image.height);
        glGenFramebuffers(1, &resolved);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glBlitFramebuffer(0, 0, image.width, image.height, 0, 0, image.width, image.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    }
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (resolved != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &resolved);
        glDeleteRenderbuffers(1, &color);
    }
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
        // The frame is encoded once however many files it goes to.
        const std::vector<uint8_t> png = image ? EncodePng(*image) : std::vector<uint8_t>();
        for (const std::filesystem::path& path : pendingCaptures_) {
            if (!image) {
                Log::Error("cannot capture {}: nothing is drawn without a window", path.string());
                ++capturesFailed_;
            } else if (!png.empty() && WriteFileBytes(path, png)) {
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
