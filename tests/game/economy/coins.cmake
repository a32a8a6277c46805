posedrop_test(money_tests SOURCES money_test.cpp)
posedrop_test(coin_flight_tests
    SOURCES coin_flight_test.cpp
    DEPS game_economy_coins engine_ui engine_input engine_tween engine_store)
