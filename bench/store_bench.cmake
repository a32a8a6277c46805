posedrop_bench(store_bench SOURCES store_bench.cpp DEPS engine_store)
