# The GL-free half of rendering: the components a scene is built from (mesh renderers, lights, blob
# shadows), the render world that lists them, primitive meshes and frustum math. Headless runs and
# tests use it without a GPU.
posedrop_library(engine_mesh_tools
    SOURCES primitives.cpp frustum.cpp render_world.cpp drawable.cpp blob_shadow.cpp directional_light.cpp
    DEPS engine_camera)

# The OpenGL ES 3.0 renderer, screen capture and PNG files.
find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(epoxy REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(stb REQUIRED IMPORTED_TARGET stb)
posedrop_library(engine_render
    SOURCES renderer.cpp gl_program.cpp gpu_cache.cpp quad_batch.cpp billboard_pass.cpp bitmap.cpp
    DEPS engine_mesh_tools engine_camera SDL2::SDL2 PkgConfig::epoxy PkgConfig::stb)
