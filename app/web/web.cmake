# The browser build: posedrop.js, posedrop.wasm and posedrop.data (the resources folder, whole) beside
# our own index.html, in dist/ of the build folder, which any static host serves as it is.
add_library(app_lib STATIC ${PROJECT_SOURCE_DIR}/app/command_line.cpp ${PROJECT_SOURCE_DIR}/app/game_app.cpp)
target_include_directories(app_lib PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(app_lib PUBLIC posedrop_options CLI11::CLI11 engine_core engine_input engine_host
    engine_store engine_platform engine_audio engine_anim engine_particles engine_tween engine_ui engine_render
    engine_window engine_physics engine_android engine_ads engine_resources app_demo game_scene game_autoplay)

set(dist ${CMAKE_BINARY_DIR}/dist)
add_executable(posedrop ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_main.cpp)
target_link_libraries(posedrop PRIVATE app_lib)
set_target_properties(posedrop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dist} SUFFIX ".js")
set(page ${CMAKE_CURRENT_SOURCE_DIR}/web)
target_link_options(posedrop PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    # SDL's sound asks for these, and emscripten does not bring them by itself (a file: the names
    # start with a $, which the shell would take).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library_functions.json
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','callMain']"
    "SHELL:--pre-js ${page}/pre.js"
    # The resources folder whole (the level orders, the font), where the page's POSEDROP_RESOURCES says.
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/resources@/resources")
set_property(TARGET posedrop APPEND PROPERTY LINK_DEPENDS ${page}/pre.js)
add_custom_command(TARGET posedrop POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${page}/index.html ${dist}/index.html
    VERBATIM)

# The bare SDL + WebGL2 page the game's page is measured against (bench/web_figures.mjs), built the
# same way, in bare/ beside dist/.
add_executable(bare_page ${PROJECT_SOURCE_DIR}/bench/bare_page.cpp)
target_link_libraries(bare_page PRIVATE posedrop_options SDL2::SDL2)
set_target_properties(bare_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bare SUFFIX ".js")
target_link_options(bare_page PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0)
add_custom_command(TARGET bare_page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/bench/bare_page.html ${CMAKE_BINARY_DIR}/bare/index.html
    VERBATIM)
