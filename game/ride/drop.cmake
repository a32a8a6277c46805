# The drop sequence, the count-down with the unload, and the drop trigger volume.
posedrop_library(game_ride_drop
    SOURCES drop.cpp drop_trigger.cpp count_down.cpp
    DEPS game_ride game_core game_services engine_anim engine_physics engine_tween engine_ui engine_camera
         engine_store)
