# The bare SDL2 + OpenGL ES 3.0 program the game's window is measured against (a plain program, no
# benchmark library: it is timed from outside, see window_vs_bare.sh).
add_executable(bare_window bare_window.cpp)
target_link_libraries(bare_window PRIVATE posedrop_options SDL2::SDL2)
