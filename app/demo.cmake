# The engine's showcase scene (`posedrop --demo`).
posedrop_library(app_demo
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/demo_scene.cpp
    DEPS engine_core engine_camera engine_mesh_tools engine_render engine_input engine_ui engine_audio)
