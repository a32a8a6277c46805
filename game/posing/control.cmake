# The level start, the limb handles and the done button.
posedrop_library(game_posing_control
    SOURCES start_game.cpp ik_switch.cpp player_idle_state_behaviour.cpp drag_to_move.cpp circle_collider.cpp
            hand_sphere_pos.cpp done_btn.cpp
    DEPS game_core engine_anim engine_input engine_tween engine_ui engine_camera engine_store game_services
         game_ride)
