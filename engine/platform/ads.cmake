# The ad network client stand-in: the interface, the simulated network, and the desktop one that
# draws its placeholder ads with the engine's UI.
posedrop_library(engine_ads
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ad_network.cpp ${CMAKE_CURRENT_SOURCE_DIR}/simulated_ad_network.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/desktop_ad_network.cpp
    DEPS engine_core engine_ui fmt::fmt)
