posedrop_test(money_tests SOURCES money_test.cpp)
