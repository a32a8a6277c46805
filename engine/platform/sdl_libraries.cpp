/*
 * Defines SDL's functions in the program itself, each forwarding to the real one in a library
 * opened at run time. A wrapper made by POSEDROP_SDL_FUNCTION asks Symbol for the address on its
 * first call and keeps it in a function-local static; Symbol goes through Load, which opens the
 * library once and keeps the outcome in its Slot. Callers use Load first to learn whether the
 * library is there, since a wrapper that cannot reach it aborts the program. The wrapper's pointer
 * type comes from SDL's header, so the cast follows the declared signature.
 */
#include "engine/platform/sdl_libraries.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine::sdl {
namespace {

// The state of one library. It is filled inside call_once and stays fixed from then on, so the
// threads that come out of Load read it without a lock.
struct Slot {
    Slot(const char* name) : file(name) {}  // implicit: the table below

    const char* file;
    std::once_flag once;
    std::string error;
    // Kept open to the end of the process: the wrappers hold function addresses inside the
    // library.
    void* handle = nullptr;
    // Atomic because Loaded reads it without going through call_once, perhaps while another thread
    // is loading.
    std::atomic<bool> loaded{false};
};

// In the order of Library.
Slot& SlotOf(Library library) {
    // Built in place from the file name, as the flag and the atomic make a Slot neither copyable
    // nor movable. A new Library value needs its entry at the same position.
    static Slot slots[] = {"libSDL2-2.0.so.0"};
    return slots[static_cast<size_t>(library)];
}

// The address of `name` in `library`, loading it if it is not yet; a missing library or function ends
// the program (the callers ask Load() first).
void* Symbol(Library library, const char* name) {
    // Also loads the library for a caller that skipped Load; after the first time only the stored
    // text is copied.
    const std::string error = Load(library);
    Slot& slot = SlotOf(library);
    // Skipped after a failed load, because the handle is null then, and glibc takes a null handle
    // as its default search scope rather than as this library.
    void* symbol = error.empty() ? dlsym(slot.handle, name) : nullptr;
    if (!symbol) {
        std::fprintf(stderr, "posedrop: cannot call %s in %s: %s\n", name, slot.file,
                     error.empty() ? "the library has no such function" : error.c_str());
        // A wrapper cannot go on without an address to call, so the run stops here, after the
        // message has named the function and the file.
        std::abort();
    }
    return symbol;
}

}  // namespace

std::string Load(Library library) {
    Slot& slot = SlotOf(library);
    // A failed attempt returns normally, so call_once counts it as done: a missing library is not
    // searched for again, and each later call gets the same error text.
    std::call_once(slot.once, [&slot] {
        // RTLD_NOW resolves the library's functions here, so an unresolved one shows up as a load
        // error rather than in a later call. RTLD_LOCAL keeps its symbols out of the lookups of
        // libraries loaded afterwards.
        slot.handle = dlopen(slot.file, RTLD_NOW | RTLD_LOCAL);
        if (!slot.handle) {
            // dlerror gives the latest error and clears it, so it is read once, right after
            // dlopen; it may return null, which a std::string cannot be built from.
            const char* reason = dlerror();
            slot.error = std::string("cannot load ") + slot.file + ": " + (reason ? reason : "unknown error");
            return;
        }
        // Stored last, so a thread that sees true also sees the handle written before it.
        slot.loaded.store(true, std::memory_order_release);
    });
    return slot.error;
}

// Does not wait for a load in progress: it answers false until that load has succeeded.
bool Loaded(Library library) {
    return SlotOf(library).loaded.load(std::memory_order_acquire);
}

}  // namespace engine::sdl

// The functions of the library that the engine calls, each with SDL's declaration from its
// header (the compiler checks the parameter lists below against them). Each finds the library's
// function on its first call and then calls straight through.
#define POSEDROP_SDL_FUNCTION(library, result, name, parameters, arguments)                                 \
    extern "C" result name parameters {                                                                     \
        static const auto real =                                                                            \
            reinterpret_cast<decltype(&::name)>(engine::sdl::Symbol(engine::sdl::Library::library, #name)); \
        return real arguments;                                                                              \
    }

using engine::sdl::Library;

// SDL2: start-up, hints, errors, the clock.
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_Init, (Uint32 flags), (flags))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
POSEDROP_SDL_FUNCTION(Sdl, const char*, SDL_GetError, (void), ())
POSEDROP_SDL_FUNCTION(Sdl, SDL_bool, SDL_SetHintWithPriority,
                      (const char* name, const char* value, SDL_HintPriority priority),
                      (name, value, priority))
POSEDROP_SDL_FUNCTION(Sdl, SDL_bool, SDL_ResetHint, (const char* name), (name))
POSEDROP_SDL_FUNCTION(Sdl, Uint64, SDL_GetPerformanceCounter, (void), ())
POSEDROP_SDL_FUNCTION(Sdl, Uint64, SDL_GetPerformanceFrequency, (void), ())
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_Delay, (Uint32 ms), (ms))
// SDL2: the window, its OpenGL context and its events.
POSEDROP_SDL_FUNCTION(Sdl, SDL_Window*, SDL_CreateWindow,
                      (const char* title, int x, int y, int w, int h, Uint32 flags),
                      (title, x, y, w, h, flags))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_DestroyWindow, (SDL_Window * window), (window))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect),
                      (displayIndex, rect))
POSEDROP_SDL_FUNCTION(Sdl, const char*, SDL_GetCurrentVideoDriver, (void), ())
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_PollEvent, (SDL_Event * event), (event))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_GL_GetAttribute, (SDL_GLattr attr, int* value), (attr, value))
POSEDROP_SDL_FUNCTION(Sdl, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context),
                      (window, context))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_GL_SetSwapInterval, (int interval), (interval))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h),
                      (window, w, h))
POSEDROP_SDL_FUNCTION(Sdl, void*, SDL_GL_GetProcAddress, (const char* proc), (proc))
// SDL2: audio streams (the sounds' conversion).
POSEDROP_SDL_FUNCTION(Sdl, SDL_AudioDeviceID, SDL_OpenAudioDevice,
                      (const char* device, int iscapture, const SDL_AudioSpec* desired,
                       SDL_AudioSpec* obtained, int allowed_changes),
                      (device, iscapture, desired, obtained, allowed_changes))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev))
POSEDROP_SDL_FUNCTION(Sdl, const char*, SDL_GetCurrentAudioDriver, (void), ())
POSEDROP_SDL_FUNCTION(Sdl, SDL_AudioStream*, SDL_NewAudioStream,
                      (const SDL_AudioFormat src_format, const Uint8 src_channels, const int src_rate,
                       const SDL_AudioFormat dst_format, const Uint8 dst_channels, const int dst_rate),
                      (src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_AudioStreamPut, (SDL_AudioStream * stream, const void* buf, int len),
                      (stream, buf, len))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_AudioStreamGet, (SDL_AudioStream * stream, void* buf, int len),
                      (stream, buf, len))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_AudioStreamAvailable, (SDL_AudioStream * stream), (stream))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_AudioStreamFlush, (SDL_AudioStream * stream), (stream))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_FreeAudioStream, (SDL_AudioStream * stream), (stream))
// SDL2: game controllers (the rumble).
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_NumJoysticks, (void), ())
POSEDROP_SDL_FUNCTION(Sdl, SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index))
POSEDROP_SDL_FUNCTION(Sdl, SDL_GameController*, SDL_GameControllerOpen, (int joystick_index),
                      (joystick_index))
POSEDROP_SDL_FUNCTION(Sdl, void, SDL_GameControllerClose, (SDL_GameController * gamecontroller),
                      (gamecontroller))
POSEDROP_SDL_FUNCTION(Sdl, SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController * gamecontroller),
                      (gamecontroller))
POSEDROP_SDL_FUNCTION(Sdl, int, SDL_GameControllerRumble,
                      (SDL_GameController * gamecontroller, Uint16 low_frequency_rumble,
                       Uint16 high_frequency_rumble, Uint32 duration_ms),
                      (gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms))
