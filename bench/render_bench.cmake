# The demo's frame under Mesa's software renderer (SDL's offscreen driver) at 540 x 1200.
posedrop_bench(render_bench SOURCES render_bench.cpp DEPS app_demo engine_window engine_render)
