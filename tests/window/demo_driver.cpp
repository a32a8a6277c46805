// Runs the demo scene in a window for the window tests, the way `posedrop --demo` does:
//   window_demo_driver [--frames N] [--dt SEC] [--props N] [--capture FILE]
// Exit code: RunWindow's (0, kWindowNoDisplay, kWindowFailed, kWindowCaptureFailed), or 2 for a bad command
// line.
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "app/demo_scene.h"
#include "engine/core/scene.h"
#include "engine/host/window_host.h"

namespace {

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    engine::WindowOptions options;
    options.title = "posedrop demo";
    options.vsync = false;
    app::DemoOptions demo;
    for (int i = 1; i < argc; i += 2) {  // every option takes a value
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        int64_t frames = 0;
        float dt = 0.0f;
        if (arg == "--frames" && hasValue && ParseNumber(argv[i + 1], frames) && frames > 0) {
            options.limits.frames = frames;
        } else if (arg == "--dt" && hasValue && ParseNumber(argv[i + 1], dt) && dt > 0.0f) {
            options.dt = dt;
        } else if (arg == "--props" && hasValue && ParseNumber(argv[i + 1], demo.propCount)) {
        } else if (arg == "--capture" && hasValue) {
            options.capturePath = argv[i + 1];
        } else {
            std::cerr << "window_demo_driver: unexpected argument " << arg << "\n";
            return 2;
        }
    }
    int result = 0;
    {
        engine::Scene scene(1);
        app::BuildDemoScene(scene, demo);
        result = engine::RunWindow(scene, options);
        scene.Shutdown();
    }
    return result;
}
