# posedrop_library(name SOURCES ... DEPS ...): a static library of one module, compiled with the
# project's options (cmake/Warnings.cmake) and included from the project's root, so that a header is
# named by its path from there ("engine/ui/text.h").
function(posedrop_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC posedrop_options ${ARG_DEPS})
endfunction()
