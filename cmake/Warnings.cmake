# Every target of ours compiles with these; third-party headers come in as system headers.
add_library(posedrop_options INTERFACE)
target_compile_options(posedrop_options INTERFACE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
    # Float results must match documented tables bit for bit: no fused multiply-add.
    -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 at -O3 reports overlapping copies inside std::string's own operator+ (a known false
    # positive of -Wrestrict).
    target_compile_options(posedrop_options INTERFACE -Wno-restrict)
endif()
if(POSEDROP_WERROR)
    target_compile_options(posedrop_options INTERFACE -Werror)
endif()
if(POSEDROP_SANITIZE)
    target_compile_options(posedrop_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(posedrop_options INTERFACE -fsanitize=address,undefined)
endif()
