# launch_clock and the library it preloads: the time from a program's launch to its start-up, to put
# in front of the first-frame times that the game and bare_window count from their start-up. The
# library is built without the sanitizers (a preloaded library must not bring its own runtime).
add_executable(launch_clock launch_clock.cpp)
target_link_libraries(launch_clock PRIVATE posedrop_options)
add_library(launch_clock_start SHARED launch_clock_start.cpp)
target_compile_options(launch_clock_start PRIVATE -Wall -Wextra -Wpedantic -Werror)
set_target_properties(launch_clock_start PROPERTIES CXX_VISIBILITY_PRESET hidden)
add_dependencies(launch_clock launch_clock_start)
