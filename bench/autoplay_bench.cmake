posedrop_bench(autoplay_bench SOURCES autoplay_bench.cpp DEPS app_lib)
