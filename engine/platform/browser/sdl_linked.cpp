// The browser build links SDL: it is always there.
#include "engine/platform/sdl_libraries.h"

namespace engine::sdl {

std::string Load(Library) {
    return {};
}

bool Loaded(Library) {
    return true;
}

}  // namespace engine::sdl
