#pragma once
// The window host: the game in an SDL2 window with an OpenGL ES 3.0 context, in real time.
// The window is resizable, portrait by default (540 x 1200 points, made smaller to fit a smaller
// display) and high-DPI aware: the scene's Screen is the drawable size in pixels, kept up to date on
// resize. Frames run through the same FrameLoop and RunLimits as the headless host, with the time
// the clock says between frames (or a fixed dt), paced by vsync and Time::targetFrameRate. Mouse,
// touch and keys go into engine::Input (screen pixels, origin bottom left); closing the window ends
// the run. The caller shuts the scene down afterwards (which flushes the store).
//
// One frame is in flight at most: a fence follows each swap and the next frame waits on it before it
// is submitted, so a software renderer cannot queue frames without bound (memory) and game time keeps
// up with the clock. F3 shows and hides the frame-time overlay (the key still reaches Input).
//
// Without a display (no video device, or no OpenGL ES 3.0 context) RunWindow says so and returns
// kWindowNoDisplay. SDL's offscreen driver renders without any display when it is asked for by
// name (SDL_VIDEODRIVER=offscreen); tests and benchmarks use it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/host/frame_loop.h"
#include "engine/host/frame_stats.h"
#include "engine/math/math.h"
#include "engine/render/renderer.h"  // IsSoftwareRenderer, kAutoRenderScale

struct SDL_Window;
union SDL_Event;

namespace engine {

class Input;
class Screen;

/// The window's anti-aliasing unless asked otherwise: multisampling on a GPU (kGpuMultisamples
/// samples a pixel), none on a software renderer, where it about doubles the time a frame takes to
/// draw (Mesa's llvmpipe at 540 x 1200: a median of 5-8 ms becomes 12-16 ms) and adds some 23 MB.
inline constexpr int kAutoMultisamples = -1;
inline constexpr int kDefaultMultisamples = kAutoMultisamples;
inline constexpr int kGpuMultisamples = 4;

struct WindowOptions {
    std::string title = "posedrop";
    /// Window size in screen points; the drawable may have more pixels on a high-DPI display.
    int width = 540;
    int height = 1200;
    bool vsync = true;
    /// Samples a pixel for multisample anti-aliasing (smooth edges); 0 or 1: none; kAutoMultisamples:
    /// kGpuMultisamples unless the renderer is a software one. A display that offers no such surface
    /// gets a window without it (a warning says so, when the samples were asked for).
    int multisamples = kDefaultMultisamples;
    RunLimits limits;
    /// Seconds of game time per frame instead of the clock's (repeatable window runs); unset: real time.
    std::optional<float> dt;
    /// Where the last rendered frame is written as a PNG when the run ends; empty: nowhere.
    std::filesystem::path capturePath;
    /// When set, every frame's simulation and drawing times go here.
    FrameStats* stats = nullptr;
    /// The resolution of the 3D pass against the window's (Renderer::SetRenderScale): a scale in
    /// (0, 1], or kAutoRenderScale, which holds it to kSoftwareScenePixels on a software renderer.
    float renderScale = kAutoRenderScale;
    /// The file in which the renderer keeps its compiled shaders between runs; empty: none.
    std::filesystem::path programCache;
    /// Called with RunWindow's result once the window has closed, before RunWindow returns. In the
    /// browser, where the frames are the browser's and RunWindow never returns, it is how the run
    /// goes on after its last frame.
    std::function<void(int)> ended;
};

/// RunWindow's results besides 0 (the run ended: limits reached, Quit, or the window closed).
inline constexpr int kWindowNoDisplay = 3;      // no display or no OpenGL ES 3.0: use --headless
inline constexpr int kWindowFailed = 4;         // the renderer could not start
inline constexpr int kWindowCaptureFailed = 5;  // the run went through, but its capture was not written

/// Loads the scene (when not yet loaded) with the Screen set to the drawable size, runs frames until
/// the limits are reached, Quit is asked for or the window is closed, writes the capture, and closes
/// the window. The scene gets a Screen, an Input and a Renderer if it has none.
///
/// `prepare`, when given, runs on a second thread while the window opens (the game builds its scene
/// there: the window's start-up is mostly the driver loading, so the two overlap), and RunWindow waits
/// for it before it touches the scene or returns; nothing else may touch the scene meanwhile. What it
/// throws comes out of RunWindow.
int RunWindow(Scene& scene, const WindowOptions& options, const std::function<void()>& prepare = {});

/// The SDL window and its GL context, open while the object lives. RunWindow is built on it;
/// benchmarks use it directly.
class Window {
public:
    /// Opens a window with a current OpenGL ES 3.0 context; nothing, with `error` saying why, when
    /// there is no display. An offscreen or dummy video driver that SDL fell back to by itself counts
    /// as no display.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drawable size in pixels.
    [[nodiscard]] std::pair<int, int> drawableSize() const;
    /// Window size in points (mouse coordinates).
    [[nodiscard]] std::pair<int, int> windowSize() const;
    [[nodiscard]] bool vsync() const { return vsync_; }
    /// Samples a pixel of the window's surface: 0 without multisampling.
    [[nodiscard]] int multisamples() const { return multisamples_; }
    /// True for the offscreen driver: frames are drawn but shown nowhere.
    [[nodiscard]] bool offscreen() const { return offscreen_; }

    /// Takes the pending SDL events: pointer, touches and keys into `input` (when given), the
    /// drawable size into `screen` on resize. False once the window has been closed.
    bool PumpEvents(Input* input, Screen* screen);
    /// Shows the frame and puts a fence behind it (waiting first on one still pending).
    void Swap();
    /// Waits until the GPU has finished the frame last swapped: the next frame is submitted after it.
    void WaitForLastFrame();
    /// Toggled by each press of F3.
    [[nodiscard]] bool frameTimesShown() const { return frameTimesShown_; }

private:
    Window() = default;
    void Translate(const SDL_Event& event, Input& input);
    [[nodiscard]] Vector2 ToScreen(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    int multisamples_ = 0;
    bool offscreen_ = false;
    bool closed_ = false;
    bool frameTimesShown_ = false;
    void* frameDone_ = nullptr;             // the fence after the last swap, until waited on
    std::vector<int64_t> fingers_;          // on the screen now, in the order they came down
    std::optional<int64_t> pointerFinger_;  // the finger that drives the pointer
};

}  // namespace engine
