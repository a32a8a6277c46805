posedrop_bench(props_bench SOURCES props_bench.cpp DEPS game_scene game_ride_drop engine_store)
