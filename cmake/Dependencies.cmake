# Third-party libraries, all from Debian packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
if(EMSCRIPTEN)
    include(cmake/WebDependencies.cmake)
    return()
endif()
# fmt in its header-only mode, as the browser build has it: the targets that link fmt::fmt build its
# formatting in instead of loading libfmt.so at each start. Defined before fmt's package is looked
# for, which then keeps them (its own check of the version still runs).
add_library(fmt::fmt INTERFACE IMPORTED)
add_library(fmt::fmt-header-only INTERFACE IMPORTED)
set_target_properties(fmt::fmt-header-only PROPERTIES INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1")
set_target_properties(fmt::fmt PROPERTIES INTERFACE_LINK_LIBRARIES fmt::fmt-header-only)
find_package(fmt CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
if(POSEDROP_TESTS)
    find_package(GTest CONFIG REQUIRED)
endif()
if(POSEDROP_BENCH)
    find_package(benchmark CONFIG REQUIRED)
endif()

# SQLite, pugixml, stb and libuuid are linked from their static archives where the -dev packages
# ship them: every shared library is one more file the loader maps at each start, and most of the
# symbols it binds lazily (SQLite alone asks for some 1600). A headless start is that much shorter.
pkg_check_modules(stb REQUIRED IMPORTED_TARGET GLOBAL stb)
pkg_check_modules(uuid REQUIRED IMPORTED_TARGET GLOBAL uuid)
find_library(POSEDROP_SQLITE_ARCHIVE NAMES libsqlite3.a)
find_library(POSEDROP_STB_ARCHIVE NAMES libstb.a)
find_library(POSEDROP_UUID_ARCHIVE NAMES libuuid.a)
if(POSEDROP_SQLITE_ARCHIVE)
    set_property(TARGET SQLite::SQLite3 PROPERTY IMPORTED_LOCATION "${POSEDROP_SQLITE_ARCHIVE}")
endif()
if(TARGET pugixml::static)
    set_property(TARGET pugixml::pugixml PROPERTY INTERFACE_LINK_LIBRARIES pugixml::static)
endif()
if(POSEDROP_STB_ARCHIVE)
    set_property(TARGET PkgConfig::stb PROPERTY INTERFACE_LINK_LIBRARIES "${POSEDROP_STB_ARCHIVE}" m)
endif()
if(POSEDROP_UUID_ARCHIVE)
    set_property(TARGET PkgConfig::uuid PROPERTY INTERFACE_LINK_LIBRARIES "${POSEDROP_UUID_ARCHIVE}")
endif()

# Bullet from an archive scripts/bullet-archive.sh builds once (cached) from Debian's source package of
# the installed version: its three shared libraries cost each start ~3 000 symbol look-ups, most of
# them Bullet's calls to itself. Where the sources cannot be had, Debian's shared libraries.
option(POSEDROP_BULLET_ARCHIVE "Link Bullet from an archive built from Debian's source package" ON)
pkg_check_modules(BULLET REQUIRED bullet)
if(POSEDROP_BULLET_ARCHIVE AND NOT POSEDROP_BULLET_ARCHIVE_FAILED)
    execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/bullet-archive.sh"
                    OUTPUT_VARIABLE bullet_archive OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_VARIABLE bullet_archive_log RESULT_VARIABLE bullet_archive_failed)
    if(bullet_archive_failed EQUAL 0 AND EXISTS "${bullet_archive}")
        add_library(PkgConfig::BULLET STATIC IMPORTED GLOBAL)
        set_target_properties(PkgConfig::BULLET PROPERTIES IMPORTED_LOCATION "${bullet_archive}")
    else()
        # Not tried again at each configure of this folder (a machine offline would wait each time).
        set(POSEDROP_BULLET_ARCHIVE_FAILED ON CACHE INTERNAL "")
        string(STRIP "${bullet_archive_log}" bullet_archive_log)
        string(REGEX REPLACE ".*\n" "" bullet_archive_log "${bullet_archive_log}")
        message(WARNING "Bullet is linked from Debian's shared libraries: ${bullet_archive_log}; "
                        "-UPOSEDROP_BULLET_ARCHIVE_FAILED tries the archive again")
    endif()
endif()
