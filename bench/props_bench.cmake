posedrop_bench(props_bench SOURCES props_bench.cpp DEPS game_scene engine_store)
