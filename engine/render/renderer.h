#pragma once
// Renderer: draws the scene with OpenGL ES 3.0 (GLSL ES 3.00, so the same code runs on phones) in
// the frame's Render phase, and captures frames in its EndOfFrame phase.
//
// Each frame: every enabled camera on an active object, by depth (lowest first), draws the
// RenderWorld's drawables — opaque ones grouped by mesh and texture and drawn instanced, then the
// blob shadows, then the transparent ones back to front, then the billboard sets (particles) —
// culled to its frustum and lit by the first directional light and the ambient light. Then the overlay (the
// UI's quads) is drawn over the whole screen. The viewport is the scene's Screen size in pixels.
//
// The renderer can live in a scene without a GPU (a headless run): it then draws nothing. The host
// calls AttachGpu once its GL context is current and DetachGpu before that context goes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/bitmap.h"
#include "engine/render/quad_2d.h"

namespace engine {

class RenderWorld;
class Screen;

class Renderer : public SceneService {
public:
    explicit Renderer(Scene& scene);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The scene's renderer; made on first use.
    static Renderer& Of(Scene& scene);

    /// Builds the shaders and buffers in the current GL context. False, with error lines, when the
    /// context is not OpenGL ES 3.0 or later or a shader fails; the renderer then stays detached.
    /// With a `programCache` file the linked shaders are kept there and taken from there next time
    /// (a missing, damaged or outdated file means compiling them afresh).
    bool AttachGpu(const std::filesystem::path& programCache = {});
    /// Frees every GPU object; the context must still be current. Drawing stops until AttachGpu.
    void DetachGpu();
    [[nodiscard]] bool gpuAttached() const;
    /// How many of the programs the last AttachGpu took from its program cache.
    [[nodiscard]] int programsLoaded() const;

    /// `overlay` runs every frame after the cameras, with a sink that draws quads over the screen in
    /// the order given (back to front). The UI hands its canvas over through it. Replaces any earlier
    /// overlay; an empty function removes it.
    void SetOverlay(std::function<void(QuadSink&)> overlay);
    /// Uploads the textures the overlay draws, drawing nothing: a window's start does it before the
    /// first frame, so that pixels painted ahead are let go before that frame's drawing asks the
    /// driver for memory of its own. Does nothing without a GPU.
    void UploadOverlayTextures();
    [[nodiscard]] const std::function<void(QuadSink&)>& overlay() const { return overlay_; }

    /// Writes the frame drawn so far (call it after the Render phase, before the host shows the
    /// frame) as a PNG. False, with an error line, without a GPU or when the file cannot be written.
    bool CaptureToPng(const std::filesystem::path& path);
    /// Writes this frame as a PNG at its end (the EndOfFrame phase): the screenshot key's way and the
    /// input script's. Several asked for in one frame are all written, in the order asked.
    void CaptureAtEndOfFrame(std::filesystem::path path);
    /// End-of-frame captures that could not be written (no GPU, or the file could not be made).
    [[nodiscard]] int capturesFailed() const { return capturesFailed_; }
    /// With `keep`, every finished frame is copied at its end, so that the last one can be written
    /// after the window has closed (--capture).
    void SetKeepLastFrame(bool keep);
    /// The last frame kept by SetKeepLastFrame; false, with an error line, when none was drawn.
    bool WriteLastFrame(const std::filesystem::path& path) const;
    /// The pixels drawn so far this frame, top row first; nothing without a GPU.
    [[nodiscard]] std::optional<Bitmap> ReadFrame() const;

    /// Draws the frame now (the Render phase calls this).
    void RenderFrame();
    /// Waits until the GPU has finished what it was given (benchmarks time the drawing with it).
    void Finish() const;

    /// What the last frame drew.
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int instances = 0;  // drawables drawn, summed over cameras
        int culled = 0;     // drawables left out by the frustum, summed over cameras
        int shadows = 0;
        int quads = 0;
        int billboards = 0;  // particles and the like, summed over cameras
        /// CPU time of the Render phase (the GPU may still be drawing; see Finish).
        double cpuSeconds = 0.0;
    };
    [[nodiscard]] const Stats& stats() const;

private:
    struct Gpu;
    void DrawOverlay(const Screen& screen, int64_t frame);
    void EndOfFrame();

    Scene& scene_;
    std::unique_ptr<Gpu> gpu_;
    std::function<void(QuadSink&)> overlay_;
    std::vector<std::filesystem::path> pendingCaptures_;
    int capturesFailed_ = 0;
    bool keepLastFrame_ = false;
    int programsLoaded_ = 0;
    Bitmap lastFrame_;
    Stats stats_;
};

}  // namespace engine
