posedrop_test(ad_network_tests
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ad_network_test.cpp
    DEPS engine_ads engine_ui engine_input)
