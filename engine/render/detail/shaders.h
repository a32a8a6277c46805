#pragma once
// Internal to the renderer: the GLSL ES 3.00 sources of its mesh and blob-shadow programs. The mesh
// program takes the model matrix's rows and the colour per instance (locations 3 to 6).

namespace engine::gl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

}  // namespace engine::gl
