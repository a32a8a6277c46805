# Not a Google Benchmark: the props caught seed by seed by a careful, an unposed and a careless player.
add_executable(catch_figures catch_figures.cpp)
target_link_libraries(catch_figures PRIVATE posedrop_options app_lib)
target_include_directories(catch_figures PRIVATE ${PROJECT_SOURCE_DIR})
