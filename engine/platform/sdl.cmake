# SDL2 and SDL2_ttf, loaded on first use (sdl_libraries.h): their headers, and the
# functions the engine calls, which find the libraries' own at run time. Nothing links the libraries.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
add_library(posedrop_sdl_headers INTERFACE)
foreach(package SDL2::SDL2 SDL2_ttf::SDL2_ttf)
    get_target_property(folders ${package} INTERFACE_INCLUDE_DIRECTORIES)
    target_include_directories(posedrop_sdl_headers SYSTEM INTERFACE ${folders})
endforeach()
posedrop_library(engine_sdl SOURCES sdl_libraries.cpp DEPS posedrop_sdl_headers ${CMAKE_DL_LIBS})
