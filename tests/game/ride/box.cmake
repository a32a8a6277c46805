posedrop_test(box_tests
    SOURCES box_test.cpp
    DEPS game_ride_box engine_anim engine_physics engine_ui engine_input engine_tween engine_store)
