/*
 * Defines the engine's GL entry points as function pointers that start out null, and fills them by
 * name through SDL. LoadGlFunctions has to run before any of them is called; GlesVersion only
 * parses text and needs no loading.
 */
#include "engine/render/gl_functions.h"

#include <SDL.h>

#include <charconv>

#ifdef __EMSCRIPTEN__
// The pointer SDL gives for glClientWaitSync takes its 64-bit timeout as the browser cannot pass it
// and traps when called; the linked function passes it right.
extern "C" GLenum glClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout);
#endif

namespace engine {

#define POSEDROP_GL_DEFINE(type, name) type name = nullptr;
POSEDROP_GL_FUNCTIONS(POSEDROP_GL_DEFINE)
#undef POSEDROP_GL_DEFINE

namespace {
bool loaded = false;
}  // namespace

// Returns the names that were not found, separated by commas, or an empty string on success. It
// looks up the whole list even after a miss.
std::string LoadGlFunctions() {
    std::string missing;
#define POSEDROP_GL_LOOK_UP(type, name)                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name) missing += missing.empty() ? #name : ", " #name;
    POSEDROP_GL_FUNCTIONS(POSEDROP_GL_LOOK_UP)
#undef POSEDROP_GL_LOOK_UP
#ifdef __EMSCRIPTEN__
    engine::glClientWaitSync = &::glClientWaitSync;
#endif
    loaded = missing.empty();
    return missing;
}

bool GlFunctionsLoaded() {
    return loaded;
}

// Gives major times ten plus minor: "OpenGL ES 3.2 Mesa" becomes 32, and trailing text is ignored.
// Anything unparsable gives 0. A minor above 9 is refused because 3.10 would otherwise read as 40.
int GlesVersion(std::string_view versionString) {
    constexpr std::string_view kPrefix = "OpenGL ES ";
    if (!versionString.starts_with(kPrefix)) return 0;
    versionString.remove_prefix(kPrefix.size());
    const char* const end = versionString.data() + versionString.size();
    int major = 0, minor = 0;
    auto [afterMajor, majorError] = std::from_chars(versionString.data(), end, major);
    if (majorError != std::errc() || afterMajor == end || *afterMajor != '.') return 0;
    auto [afterMinor, minorError] = std::from_chars(afterMajor + 1, end, minor);
    if (minorError != std::errc() || major < 1 || minor < 0 || minor > 9) return 0;
    (void)afterMinor;
    return major * 10 + minor;
}

}  // namespace engine
