# Tests of the level start, the limb handles and the done button.
posedrop_test(posing_control_tests
    SOURCES start_game_test.cpp drag_to_move_test.cpp done_btn_test.cpp
    DEPS game_posing_control)
