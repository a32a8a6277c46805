#pragma once
// SDL2 is loaded when a window, a sound device or a controller first needs it, not when the program
// starts: a headless run never loads it, nor the sixty-odd shared libraries it brings (X11, Wayland,
// the sound servers).
//
// The engine calls SDL's functions as usual. The program does not link the library; the functions
// it calls are defined in sdl_libraries.cpp with SDL's own declarations, and each looks the
// library's function up on its first call. Code that calls into the library first asks for it with
// Load(), which says why when it cannot be loaded, so that the caller can carry on without it (no
// window, no sound). A call into the library when it is not loaded ends the program with a message
// naming it.
#include <string>

namespace engine::sdl {

enum class Library {
    Sdl,  // libSDL2-2.0.so.0
};

/// Loads `library` once for the process (any thread; later calls give the first answer). Empty when
/// it is loaded, else why not ("cannot load libSDL2-2.0.so.0: ...").
[[nodiscard]] std::string Load(Library library);
/// True once `library` has been loaded by this program; never loads it.
[[nodiscard]] bool Loaded(Library library);

}  // namespace engine::sdl
