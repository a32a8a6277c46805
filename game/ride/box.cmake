#The box and its settlement.
posedrop_library(game_ride_box SOURCES box.cpp DEPS game_core game_economy_coins engine_anim engine_physics
                     engine_camera engine_store engine_tween engine_ui)
