# The on-screen joystick: a UI control with a horizontal axis (drag on its base, arrow keys on desktop).
posedrop_library(engine_joystick
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/on_screen_joystick.cpp
    DEPS engine_core engine_input engine_ui)
