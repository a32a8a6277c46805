posedrop_bench(anim_bench SOURCES anim_bench.cpp DEPS engine_anim)
