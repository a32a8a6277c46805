posedrop_bench(level_bench SOURCES level_bench.cpp DEPS app_lib)
