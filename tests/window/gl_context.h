#pragma once
// One small window with an OpenGL ES 3.0 context on SDL's offscreen driver, shared by the tests of a
// program; nullptr where none can be made (the tests then skip).
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "engine/host/window_host.h"

namespace engine::testing {

inline constexpr int kWindowSize = 64;

class GlContext {
public:
    static Window* Get() {
        static GlContext context;
        return context.window_.get();
    }

private:
    GlContext() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = kWindowSize;
        options.height = kWindowSize;
        options.vsync = false;
        // Multisampled as on a GPU, so that the frames read back go through the resolve a player's
        // window needs (where the display offers it; the software renderer would go without).
        options.multisamples = kGpuMultisamples;
        std::string error;
        window_ = Window::Open(options, error);
        if (!window_) std::cerr << "no OpenGL ES context: " << error << "\n";
    }
    std::unique_ptr<Window> window_;
};

}  // namespace engine::testing
