posedrop_test(posing_aids_tests
    SOURCES markers_test.cpp dynamic_mesh_test.cpp reference_img_test.cpp guide_hand_test.cpp cheer_test.cpp
    DEPS game_posing_aids)
