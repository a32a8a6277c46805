#pragma once
// Internal to the renderer: GLSL ES 3.00 programs. Needs a current OpenGL ES 3.0 context.
#include <epoxy/gl.h>

#include <string_view>

namespace engine::gl {

/// Compiles and links a program; 0, with an error line naming `name` and the compiler's log, on failure.
GLuint BuildProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);

/// A uniform's location, -1 when the program has none of that name (the driver may drop unused ones).
inline GLint Uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

}  // namespace engine::gl
