#pragma once
// SDL2 and SDL2_ttf are loaded when a window, a sound device, a controller or a text first needs
// them, not when the program starts: a headless run never loads them, nor the sixty-odd shared
// libraries they bring (X11, Wayland, the sound servers, FreeType, HarfBuzz).
//
// The engine calls SDL's functions as usual. The program links neither library; the
// functions it calls are defined in sdl_libraries.cpp with SDL's own declarations, and each looks its
// library's function up on its first call. Code that calls into a library first asks for it with
// Load(), which says why when it cannot be loaded, so that the caller can carry on without it (no
// window, no sound, texts that draw nothing). A call into a library that is not loaded ends the
// program with a message naming it.
#include <string>

namespace engine::sdl {

enum class Library {
    Sdl,  // libSDL2-2.0.so.0
    Ttf,  // libSDL2_ttf-2.0.so.0 (loads SDL2 too)
};

/// Loads `library` once for the process (any thread; later calls give the first answer). Empty when
/// it is loaded, else why not ("cannot load libSDL2_ttf-2.0.so.0: ...").
[[nodiscard]] std::string Load(Library library);
/// True once `library` has been loaded by this program; never loads it.
[[nodiscard]] bool Loaded(Library library);

}  // namespace engine::sdl
