# The game's start view (also with a full field of 2 520 props) and its full-screen ad in a window (SDL's
# offscreen driver) at 540 x 1200 and 1080 x 2400, at the render scale the game picks and at full resolution.
posedrop_bench(screen_bench SOURCES screen_bench.cpp DEPS game_scene engine_window engine_render engine_ads engine_store)
