// The floor under the game's window: a bare SDL2 program with the same OpenGL ES 3.0 window and
// context as the game's (540 x 1200, double buffered, 24-bit depth), that clears and swaps each frame
// with one frame in flight, as the game's window host does. Timed as a whole process beside the game
// (bench/window_vs_bare.sh): its peak memory, its wall time for a number of frames, and with
// --video-only the cost of starting SDL's video subsystem alone (the floor of a headless run). It
// prints when its first frame was on the screen, counted as the game's --stats counts it (from the
// making of the program's static objects).
//
//   bare_window [--frames N | --seconds S] [--video-only]
// Exit codes: 0 done, 1 no window or context, 2 a bad command line.
//
// It looks its six GL functions up through SDL, as the game looks up its own.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

struct Options {
    long frames = 1;
    double seconds = 0.0;  // when > 0, instead of frames
    bool videoOnly = false;
};

PFNGLCLIENTWAITSYNCPROC glClientWaitSync = nullptr;
PFNGLDELETESYNCPROC glDeleteSync = nullptr;
PFNGLVIEWPORTPROC glViewport = nullptr;
PFNGLCLEARCOLORPROC glClearColor = nullptr;
PFNGLCLEARPROC glClear = nullptr;
PFNGLFENCESYNCPROC glFenceSync = nullptr;

template <typename Function>
bool LookUp(Function& function, const char* name) {
    function = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    if (!function) std::fprintf(stderr, "bare_window: no %s\n", name);
    return function != nullptr;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--video-only") {
            options.videoOnly = true;
        } else if ((arg == "--frames" || arg == "--seconds") && i + 1 < argc) {
            char* end = nullptr;
            const double value = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(value > 0.0)) return false;
            if (arg == "--frames")
                options.frames = static_cast<long>(value);
            else
                options.seconds = value;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: bare_window [--frames N | --seconds S] [--video-only]\n");
        return 2;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    if (options.videoOnly) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Quit();
        return 0;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("bare_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 1200,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    if (!LookUp(glClientWaitSync, "glClientWaitSync") || !LookUp(glDeleteSync, "glDeleteSync") ||
        !LookUp(glViewport, "glViewport") || !LookUp(glClearColor, "glClearColor") ||
        !LookUp(glClear, "glClear") || !LookUp(glFenceSync, "glFenceSync")) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t start = SDL_GetPerformanceCounter();
    GLsync inFlight = nullptr;
    bool open = true;
    for (long frame = 0; open; ++frame) {
        if (options.seconds > 0.0
                ? static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency >= options.seconds
                : frame >= options.frames)
            break;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) open = false;
        if (inFlight) {
            glClientWaitSync(inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
            glDeleteSync(inFlight);
        }
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        const float shade = static_cast<float>(frame % 60) / 60.0f;
        glClearColor(0.1f, 0.1f + 0.2f * shade, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        inFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (frame == 0) {
            glClientWaitSync(inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
            const std::chrono::duration<double, std::milli> since =
                std::chrono::steady_clock::now() - kProgramStart;
            std::printf("first frame: %.1f ms after start\n", since.count());
        }
    }
    if (inFlight) {
        glClientWaitSync(inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(inFlight);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
