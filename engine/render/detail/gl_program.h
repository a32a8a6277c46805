#pragma once
// Internal to the renderer: GLSL ES 3.00 programs. Needs a current OpenGL ES 3.0 context.
//
// Compiling the first GLSL shader of a process makes the driver build its whole library of built-in
// functions (with Mesa several megabytes and milliseconds before the first frame). A program cache
// avoids that on every run after the first: the linked programs are kept in a file as the driver's
// own binaries, keyed by the driver and the shader sources, and loaded from there while they fit.
// A missing, damaged or outdated file only means compiling afresh (a damaged one with a warning).
#include "engine/render/gl_functions.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

class ProgramCache {
public:
    /// Reads `file` (a missing file is an empty cache); an empty path keeps nothing between runs.
    explicit ProgramCache(std::filesystem::path file = {});

    /// The program from the cache, or compiled and linked (and kept for the next run); 0, with an
    /// error line naming `name` and the compiler's log, when the shaders fail.
    GLuint Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    /// Writes the file when a program was compiled since it was read; a failure is a warning.
    void Save();

    [[nodiscard]] int loaded() const { return loaded_; }
    [[nodiscard]] int compiled() const { return compiled_; }

private:
    struct Entry {
        uint64_t key = 0;  // of the driver and the sources
        GLenum format = 0;
        std::vector<uint8_t> binary;
    };
    void Read();

    std::filesystem::path file_;
    bool binaries_ = false;  // the driver hands out program binaries
    std::string driver_;
    std::map<std::string, Entry, std::less<>> entries_;
    bool changed_ = false;
    int loaded_ = 0;
    int compiled_ = 0;
};

/// Compiles and links a program without a cache.
inline GLuint BuildProgram(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    ProgramCache none;
    return none.Build(name, vertexSource, fragmentSource);
}

/// A uniform's location, -1 when the program has none of that name (the driver may drop unused ones).
inline GLint Uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

}  // namespace engine::gl
