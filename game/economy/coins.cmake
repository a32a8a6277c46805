# The coin flight: the pool of coins, each coin's curve and fade, and the demo panel.
posedrop_library(game_economy_coins
    SOURCES coin_tween.cpp coin_tween_panel.cpp coin_tween_demo.cpp
    DEPS game_core engine_ui engine_tween)
