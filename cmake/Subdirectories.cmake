# posedrop_subdirectories(a b ...): adds each listed folder of the current directory; a listed folder
# without a CMakeLists.txt is a configure error, so a misspelled or missing name never goes unnoticed.
macro(posedrop_subdirectories)
    foreach(dir ${ARGN})
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} has no CMakeLists.txt")
        endif()
        add_subdirectory(${dir})
    endforeach()
endmacro()
