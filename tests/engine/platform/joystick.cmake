posedrop_test(joystick_tests
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/on_screen_joystick_test.cpp
    DEPS engine_joystick engine_ui engine_input)
