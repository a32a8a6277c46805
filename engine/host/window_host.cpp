#include "engine/host/window_host.h"

#include <SDL.h>
#include <malloc.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/stack.h>

// Puts the stack pointer back at `pointer` once main has returned, before anything else runs.
EM_JS(void, posedrop_keep_stack_at, (uintptr_t pointer),
      { addOnPostRun(function() { stackRestore(pointer); }); });
#endif
#include "engine/render/gl_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string_view>
#include <thread>

#include "engine/camera/screen.h"
#include "engine/core/log.h"
#include "engine/host/frame_time_overlay.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return std::nullopt;
    }
}

// SDL falls back to drivers that show nothing when there is no display; only a driver asked for by
// name counts then.
bool AskedFor(std::string_view driver) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && driver == wanted;
}

#ifdef __GLIBC__
// Blocks from this size up come straight from the system. Not lower: the driver re-makes buffers of
// 128 to 256 KB every frame (the instances and vertices it is given), and taking those from the
// system and giving them back each time made a frame a third slower (the fresh pages fault in).
constexpr int kLargeBlockBytes = 512 << 10;
// Free memory the heap keeps at its top instead of giving it back to the system.
constexpr int kKeptHeapTopBytes = 16 << 20;
#endif

constexpr std::string_view kNoDisplayHint =
    "run with --headless for no window, or set SDL_VIDEODRIVER=offscreen to draw without a screen";

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !AskedFor(driver)) {
        error = "no display was found";
        return nullptr;  // the destructor quits the video subsystem
    }
    window->offscreen_ = driver == "offscreen";

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    int width = std::max(options.width, 1), height = std::max(options.height, 1);
#ifdef __EMSCRIPTEN__
    // The page asks for the screen in the canvas's pixels, so that the scene is built for the pixels
    // it is drawn in; SDL counts a window in the page's points and makes its canvas that many points
    // times the device's pixel ratio (floored, as the page floored them).
    const double pixelRatio = std::max(1.0, emscripten_get_device_pixel_ratio());
    width = std::max(1, static_cast<int>(std::ceil(width / pixelRatio - 1e-4)));
    height = std::max(1, static_cast<int>(std::ceil(height / pixelRatio - 1e-4)));
#else
    // A phone-shaped window taller than the display is made smaller, keeping its shape.
    SDL_Rect usable;
    if (!window->offscreen_ && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        height > usable.h) {
        width = std::max(1, width * usable.h / height);
        height = usable.h;
    }
#endif
    // The surface's samples are chosen with the window; a display without multisampled surfaces gets
    // one without, rather than no window.
    auto create = [&](int samples) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        window->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window->window_) {
            error = SDL_GetError();
            return false;
        }
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (!window->context_) {
            error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
            SDL_DestroyWindow(window->window_);
            window->window_ = nullptr;
            return false;
        }
        // Made current with the context; the functions are looked up for it.
        if (const std::string missing = LoadGlFunctions(); !missing.empty()) {
            error = "the OpenGL ES library lacks " + missing;
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(window->context_));
            window->context_ = nullptr;
            SDL_DestroyWindow(window->window_);
            window->window_ = nullptr;
            return false;
        }
        return true;
    };
    // Automatic: a plain window first, which is what a software renderer keeps (nothing more to make
    // or to free there); on a GPU it is made again, multisampled.
    const bool automatic = options.multisamples < 0;
    const int wanted = automatic ? 0 : options.multisamples > 1 ? options.multisamples : 0;
    if (!create(wanted)) {
        if (wanted == 0) return nullptr;
        Log::Warning("window: no surface with {} samples a pixel ({}); drawing without anti-aliasing", wanted,
                     error);
        error.clear();
        if (!create(0)) return nullptr;
    } else if (automatic) {
        SDL_GL_MakeCurrent(window->window_, static_cast<SDL_GLContext>(window->context_));
        if (!IsSoftwareRenderer(CurrentRendererName())) {
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(window->context_));
            window->context_ = nullptr;
            SDL_DestroyWindow(window->window_);
            window->window_ = nullptr;
            if (!create(kGpuMultisamples)) {
                error.clear();
                if (!create(0)) return nullptr;
            }
        }
    }
    int buffers = 0, samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    window->multisamples_ = buffers > 0 ? samples : 0;
    SDL_GL_MakeCurrent(window->window_, static_cast<SDL_GLContext>(window->context_));
    window->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return window;
}

Window::~Window() {
    if (context_) {
        WaitForLastFrame();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::pair<int, int> Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

std::pair<int, int> Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
#ifndef __EMSCRIPTEN__   // the browser shows a frame when the frame's call returns, and queues none
    WaitForLastFrame();  // a caller that did not wait: still no more than one frame behind
    frameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

void Window::WaitForLastFrame() {
    if (!frameDone_) return;
    auto* fence = static_cast<GLsync>(frameDone_);
    frameDone_ = nullptr;
    // The flush bit makes sure the fence itself reaches the GPU; a second is generous for one frame,
    // and a context that is lost lets the loop go on rather than hang.
    constexpr GLuint64 kTimeoutNs = 1'000'000'000;
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNs);
    glDeleteSync(fence);
}

Vector2 Window::ToScreen(float windowX, float windowY) const {
    const auto [pixelsW, pixelsH] = drawableSize();
    const auto [pointsW, pointsH] = windowSize();
    const float sx = pointsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(pointsW) : 1.0f;
    const float sy = pointsH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(pointsH) : 1.0f;
    // The centre of the pixel under the mouse, counted from the bottom left.
    return {windowX * sx, (static_cast<float>(pointsH) - windowY) * sy};
}

bool Window::PumpEvents(Input* input, Screen* screen) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            closed_ = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            if (screen) {
                const auto [w, h] = drawableSize();
                screen->SetSize(w, h);
            }
        } else {
            if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F3)
                frameTimesShown_ = !frameTimesShown_;
            if (input) Translate(event, *input);
        }
    }
    return !closed_;
}

void Window::Translate(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            input.InjectPointerDown(ToScreen(static_cast<float>(event.button.x) + 0.5f,
                                             static_cast<float>(event.button.y) + 0.5f));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            input.InjectPointerMove(ToScreen(static_cast<float>(event.motion.x) + 0.5f,
                                             static_cast<float>(event.motion.y) + 0.5f));
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            input.InjectPointerUp();
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window; the first finger down drives the pointer.
            const auto [w, h] = drawableSize();
            const Vector2 at(event.tfinger.x * static_cast<float>(w),
                             (1.0f - event.tfinger.y) * static_cast<float>(h));
            const int64_t finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) {
                if (std::find(fingers_.begin(), fingers_.end(), finger) == fingers_.end())
                    fingers_.push_back(finger);
                if (!pointerFinger_) {
                    pointerFinger_ = finger;
                    input.InjectPointerDown(at);
                }
                input.InjectTouchCount(static_cast<int>(fingers_.size()));
            } else if (event.type == SDL_FINGERMOTION) {
                if (pointerFinger_ == finger) input.InjectPointerMove(at);
            } else {
                std::erase(fingers_, finger);
                if (pointerFinger_ == finger) {
                    input.InjectPointerMove(at);
                    input.InjectPointerUp();
                    pointerFinger_.reset();
                }
                // With no finger left, the mouse's rule applies again.
                input.InjectTouchCount(fingers_.empty() ? -1 : static_cast<int>(fingers_.size()));
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return;
            const std::optional<Key> key = KeyFromSdl(event.key.keysym.sym);
            if (!key) return;
            if (event.type == SDL_KEYDOWN)
                input.InjectKeyDown(*key);
            else
                input.InjectKeyUp(*key);
            return;
        }
        default:
            return;
    }
}

int RunWindow(Scene& scene, const WindowOptions& options, const std::function<void()>& prepare) {
    // Large blocks straight from the system and back to it when freed: the window's big short-lived
    // buffers (a texture's pixels until uploaded, the driver's scratch) would otherwise stay resident
    // as holes in the heap once glibc has raised its threshold for them.
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    // Fixing that threshold fixes the heap's trim threshold too, at 128 KiB: a frame allocates and
    // frees some 4-8 MB, and every frame gave those pages back to the system and faulted them in
    // afresh (~90 brk calls and ~650 page faults a frame). Kept, they are resident at each frame's
    // peak anyway, so the peak does not grow.
    mallopt(M_TRIM_THRESHOLD, kKeptHeapTopBytes);
    // One heap for every thread from here on: what the building thread paints and lets go once it is
    // uploaded is then reused by the main thread, instead of staying resident in an arena of its own.
    mallopt(M_ARENA_MAX, 1);
#endif
    std::exception_ptr prepareFailed;
    std::thread preparing;
#ifdef __EMSCRIPTEN__
    if (prepare) prepare();  // the browser build has one thread: the scene is built before the window
#else
    if (prepare)
        preparing = std::thread([&prepare, &prepareFailed] {
            try {
                prepare();
            } catch (...) {
                prepareFailed = std::current_exception();
            }
        });
#endif
    std::string error;
    std::unique_ptr<Window> window;
    try {
        window = Window::Open(options, error);
    } catch (...) {
        if (preparing.joinable()) preparing.join();
        throw;
    }
    if (preparing.joinable()) preparing.join();
    if (prepareFailed) std::rethrow_exception(prepareFailed);
    if (!window) {
        Log::Error("cannot open a window: {}; {}", error, kNoDisplayHint);
        return kWindowNoDisplay;
    }
    Screen* screen = scene.GetService<Screen>();
    if (!screen) screen = &scene.AddService<Screen>();
    {
        const auto [w, h] = window->drawableSize();
        screen->SetSize(w, h);
    }
    Input* input = Input::Find(scene);
    if (!input) input = &scene.AddService<Input>(scene);
    Renderer& renderer = Renderer::Of(scene);
    if (!renderer.AttachGpu(options.programCache)) {
        Log::Error("cannot draw in the window; {}", kNoDisplayHint);
        return kWindowFailed;
    }
    renderer.SetRenderScale(options.renderScale);
    renderer.SetKeepLastFrame(!options.capturePath.empty());
    if (!scene.loaded()) scene.Load();
    renderer.UploadOverlayTextures();

    FrameLoop* loop = FrameLoop::Find(scene);
    if (!loop) loop = &scene.AddService<FrameLoop>(scene, options.limits);
    if (options.dt && *options.dt > scene.time().maximumDeltaTime())
        scene.time().SetMaximumDeltaTime(*options.dt);

    // The frame-time overlay draws over whatever the scene's overlay draws.
    FrameTimeOverlay frameTimes;
    const std::function<void(QuadSink&)> sceneOverlay = renderer.overlay();
    renderer.SetOverlay([&sceneOverlay, &frameTimes, screen](QuadSink& sink) {
        if (sceneOverlay) sceneOverlay(sink);
        frameTimes.Draw(sink, screen->width(), screen->height());
    });

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [frequency](uint64_t from, uint64_t to) {
        return static_cast<double>(to - from) / frequency;
    };
    uint64_t last = SDL_GetPerformanceCounter();
    bool firstFrame = true;
    // One frame; false once the run has ended.
    const auto frame = [&]() -> bool {
        if (loop->finished()) return false;
        const uint64_t start = SDL_GetPerformanceCounter();
        if (!window->PumpEvents(input, screen)) return false;
        if (window->frameTimesShown() != frameTimes.visible()) frameTimes.Toggle();
        float dt = 1.0f / 60.0f;
        if (options.dt)
            dt = *options.dt;
        else if (!firstFrame)
            dt = static_cast<float>(seconds(last, start));
        last = start;
        firstFrame = false;
        const uint64_t pumped = SDL_GetPerformanceCounter();
        window->WaitForLastFrame();
        const uint64_t waited = SDL_GetPerformanceCounter();
        loop->Step(dt);
        const uint64_t stepped = SDL_GetPerformanceCounter();
        window->Swap();
        const uint64_t swapped = SDL_GetPerformanceCounter();
        if (options.stats && !options.stats->firstFrame()) {
            window->WaitForLastFrame();  // on the screen once the GPU is done with it
            options.stats->SetFirstFrame(FrameStats::SecondsSinceStart());
        }

        // Drawing: the wait for the last frame, the Render phase and the swap; the rest is simulation.
        const double render = renderer.stats().cpuSeconds;
        const double simulation = seconds(start, pumped) + seconds(waited, stepped) - render;
        const double drawing = seconds(pumped, waited) + render + seconds(stepped, swapped);
        frameTimes.Add(simulation, drawing);
        if (options.stats) options.stats->Add(simulation, drawing);

            // Pacing: the target frame rate when the game sets one; a window on a display without vsync
            // is held to 60 so that it does not spin.
            // The browser paces its frames itself (to the display's refresh).
#ifndef __EMSCRIPTEN__
        int fps = scene.time().targetFrameRate();
        if (fps <= 0 && !window->vsync() && !window->offscreen()) fps = 60;
        if (fps > 0) {
            const double due = static_cast<double>(start) + frequency / fps;
            for (;;) {
                const double now = static_cast<double>(SDL_GetPerformanceCounter());
                if (now >= due) break;
                const double remainingMs = (due - now) * 1000.0 / frequency;
                SDL_Delay(remainingMs > 2.0 ? static_cast<Uint32>(remainingMs - 1.0) : 0);
            }
        }
#endif
        return true;
    };
    const auto end = [&]() -> int {
        window->WaitForLastFrame();
        renderer.SetOverlay(sceneOverlay);
        int result = 0;
        if (!options.capturePath.empty()) {
            if (renderer.WriteLastFrame(options.capturePath))
                Log::Info("capture written to {}", options.capturePath.string());
            else
                result = kWindowCaptureFailed;
        }
        renderer.SetKeepLastFrame(false);
        renderer.DetachGpu();
        window.reset();
        if (options.ended) options.ended(result);
        return result;
    };
#ifdef __EMSCRIPTEN__
    // The browser calls for each frame when it is due (requestAnimationFrame). This call never
    // returns: the stack below stays as it is, so everything the frames use stays alive.
    struct Frames {
        const decltype(frame)& frame;
        const decltype(end)& end;
    } frames{frame, end};
    // The run's objects live in the frames of the stack below this one (the scene, and this
    // function's). The loop leaves main by throwing, and with C++ exceptions on every frame it passes
    // sets the stack pointer back to where it was at its call, so that main returns with those frames
    // freed; the browser's calls into the program would then write over them. Once main has returned
    // the pointer goes back to here, and they are kept for the program's whole life.
    posedrop_keep_stack_at(emscripten_stack_get_current());
    emscripten_set_main_loop_arg(
        [](void* arg) {
            const auto& run = *static_cast<Frames*>(arg);
            try {
                if (run.frame()) return;
            } catch (const std::exception& error) {
                // What would end a desktop run with its message ends this one the same way.
                Log::Error("the run stopped: {}", error.what());
            }
            emscripten_cancel_main_loop();
            run.end();
        },
        &frames, 0, true);
    return 0;  // not reached
#else
    while (frame()) {
    }
    return end();
#endif
}

}  // namespace engine
