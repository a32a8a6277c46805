# The window host: SDL2 window, OpenGL ES 3.0 context, real-time frame loop, SDL input, and the
# frame-time overlay (F3).
posedrop_library(engine_window
    SOURCES window_host.cpp frame_time_overlay.cpp
    DEPS engine_host engine_render engine_input engine_ui SDL2::SDL2)
