# The libraries of the browser build (emscripten), in place of the desktop's Debian packages: SDL2,
# Bullet, SQLite and pugixml built by scripts/web-libraries.sh into its cache (POSEDROP_WEB_LIBRARIES),
# and the header-only libraries (glm, fmt, CLI11, stb) from the installed -dev packages. Only those
# folders of /usr/include are seen: the rest of it is the desktop's, not the browser's.
set(POSEDROP_WEB_LIBRARIES "" CACHE PATH "The libraries scripts/web-libraries.sh built for the browser")
if(NOT EXISTS "${POSEDROP_WEB_LIBRARIES}/done")
    message(FATAL_ERROR "POSEDROP_WEB_LIBRARIES (${POSEDROP_WEB_LIBRARIES}) holds no libraries: "
                        "build through scripts/web.sh")
endif()
set(web_libraries "${POSEDROP_WEB_LIBRARIES}")

set(web_headers "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(folder glm fmt CLI)
    if(NOT EXISTS "/usr/include/${folder}")
        message(FATAL_ERROR "/usr/include/${folder} is missing: scripts/install-deps.sh test installs it")
    endif()
    file(CREATE_LINK "/usr/include/${folder}" "${web_headers}/${folder}" SYMBOLIC)
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}"
                                          INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1")
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")

function(posedrop_web_library name file)
    add_library(${name} STATIC IMPORTED)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${web_libraries}/lib/${file}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${web_libraries}/include" ${ARGN})
endfunction()
posedrop_web_library(pugixml::pugixml libpugixml.a)
posedrop_web_library(SQLite::SQLite3 libsqlite3.a)
posedrop_web_library(PkgConfig::BULLET libbullet.a)
set(BULLET_INCLUDE_DIRS "${web_libraries}/include/bullet")
set(SDL2_DIR "${web_libraries}/lib/cmake/SDL2" CACHE PATH "" FORCE)
find_package(SDL2 CONFIG REQUIRED)

# Debian's stb is a prebuilt library; here its implementations are compiled from its headers.
add_library(posedrop_web_stb STATIC "${PROJECT_SOURCE_DIR}/engine/platform/browser/stb_implementation.c")
target_include_directories(posedrop_web_stb SYSTEM PUBLIC /usr/include/stb)
add_library(PkgConfig::stb ALIAS posedrop_web_stb)
add_library(posedrop_web_uuid INTERFACE)
target_include_directories(posedrop_web_uuid SYSTEM INTERFACE "${PROJECT_SOURCE_DIR}/engine/platform/browser")
add_library(PkgConfig::uuid ALIAS posedrop_web_uuid)

# The lists ask pkg-config for what the desktop takes from it; here each name is a target above.
function(pkg_check_modules prefix)
    cmake_parse_arguments(ARG "REQUIRED;IMPORTED_TARGET;GLOBAL" "" "" ${ARGN})
    if(NOT TARGET PkgConfig::${prefix})
        message(FATAL_ERROR "the browser build has no ${ARG_UNPARSED_ARGUMENTS}")
    endif()
endfunction()

# The engine reports errors as exceptions; emscripten leaves them out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
