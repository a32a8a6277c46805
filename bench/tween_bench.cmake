posedrop_bench(tween_bench SOURCES tween_bench.cpp DEPS engine_tween)
