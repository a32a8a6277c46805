# The Android bridge stand-in (activity, vibrator service, VibrationEffect) with its recording and
# desktop implementations, the controller rumble behind the desktop one, and the device info.
posedrop_library(engine_android
    SOURCES android_bridge.cpp recording_android_bridge.cpp desktop_android_bridge.cpp
            controller_rumble.cpp device_info.cpp
    DEPS engine_core fmt::fmt)
# SDL stays an implementation detail: no bridge header includes it.
target_link_libraries(engine_android PRIVATE SDL2::SDL2)
