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
// The cameras may draw at a lower resolution than the screen (the render scale), into a buffer of
// their own that is then stretched over the screen; the overlay is always drawn at full resolution,
// so texts stay sharp. A software renderer fills pixels on the CPU, and its time grows with them: by
// default (kAutoRenderScale) the cameras' pass is held to kSoftwareScenePixels there, full resolution
// on a GPU. An overlay quad that covers the whole screen in an opaque colour (a full-screen ad)
// hides everything drawn before it: while one shows, the cameras and the quads beneath draw nothing,
// and the quad itself is drawn as a clear of the screen to its colour.
//
// The renderer can live in a scene without a GPU (a headless run): it then draws nothing. The host
// calls AttachGpu once its GL context is current and DetachGpu before that context goes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/bitmap.h"
#include "engine/render/quad_2d.h"

namespace engine {

class Camera;
class RenderWorld;
class Screen;

/// The render scale that picks itself: kSoftwareScenePixels at most on a software renderer, the
/// screen's own resolution on a GPU.
inline constexpr float kAutoRenderScale = 0.0f;
/// The most pixels the cameras' pass draws on a software renderer under kAutoRenderScale: the
/// default screen's 540 x 1200, which Mesa's llvmpipe fills in budget (drawing time grows with the
/// pixels: a 1080 x 2400 screen at full resolution took 2.8 times as long), so a bigger screen gets
/// the default screen's 3D frame, stretched, under its own sharp UI.
inline constexpr int kSoftwareScenePixels = 540 * 1200;

/// True for the GL_RENDERER strings of the software renderers (Mesa's llvmpipe, softpipe and swrast,
/// SwiftShader, Apple's and Microsoft's software rasterizers).
[[nodiscard]] bool IsSoftwareRenderer(std::string_view renderer);
/// The current context's renderer as IsSoftwareRenderer reads it: GL_RENDERER, or in a browser the
/// renderer under WebGL (which names itself "WebKit WebGL"; SwiftShader or the phone's GPU is behind
/// an extension). Empty when the context names none.
[[nodiscard]] std::string CurrentRendererName();
/// The scale the cameras' pass draws at: `asked` when it is a scale (0 to 1), else (kAutoRenderScale)
/// on a software renderer the largest that keeps width x height x scale² within kSoftwareScenePixels,
/// and 1 on a GPU.
[[nodiscard]] float ResolveRenderScale(float asked, bool softwareRenderer, int width, int height);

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

    /// The resolution of the cameras' pass against the screen's: a scale in (0, 1], or kAutoRenderScale.
    /// Anything else is taken as 1. With a multisampled window the cameras draw at full resolution
    /// (a stretched copy cannot go into a multisampled surface).
    void SetRenderScale(float scale);
    [[nodiscard]] float renderScale() const { return renderScale_; }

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
        /// The size the cameras drew at (the screen's at full resolution); 0 x 0 when none drew.
        int sceneWidth = 0;
        int sceneHeight = 0;
        /// An opaque overlay quad covered the screen, and nothing beneath it was drawn.
        bool covered = false;
        /// CPU time of the Render phase (the GPU may still be drawing; see Finish).
        double cpuSeconds = 0.0;
    };
    [[nodiscard]] const Stats& stats() const;

private:
    struct Gpu;
    void DrawCameras(const std::vector<Camera*>& cameras, int64_t frame);
    void DrawOverlay(const Screen& screen, int64_t frame, size_t from);
    void EndOfFrame();

    Scene& scene_;
    std::unique_ptr<Gpu> gpu_;
    std::function<void(QuadSink&)> overlay_;
    std::vector<std::filesystem::path> pendingCaptures_;
    int capturesFailed_ = 0;
    bool keepLastFrame_ = false;
    int programsLoaded_ = 0;
    float renderScale_ = kAutoRenderScale;
    bool softwareRenderer_ = false;
    Bitmap lastFrame_;
    Stats stats_;
};

}  // namespace engine
