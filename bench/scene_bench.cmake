posedrop_bench(scene_bench SOURCES scene_bench.cpp DEPS engine_core)
