# SDL2, loaded on first use (sdl_libraries.h): its headers, and the functions the engine calls, which
# find the library's own at run time. Nothing links the library.
find_package(SDL2 CONFIG REQUIRED)
add_library(posedrop_sdl_headers INTERFACE)
get_target_property(folders SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(posedrop_sdl_headers SYSTEM INTERFACE ${folders})
if(EMSCRIPTEN)  # the browser build links SDL itself
    posedrop_library(engine_sdl SOURCES browser/sdl_linked.cpp DEPS SDL2::SDL2)
else()
    posedrop_library(engine_sdl SOURCES sdl_libraries.cpp DEPS posedrop_sdl_headers ${CMAKE_DL_LIBS})
endif()
