#pragma once
// The kinds of haptic feedback. AndroidTaptic::Haptic says what vibration each one makes; any other
// value makes none.
#include <cstdint>

namespace game {

enum class HapticTypes : int32_t {
    Selection = 0,
    LightImpact = 1,
    MediumImpact = 2,
    HeavyImpact = 3,
    Success = 4,
    Warning = 5,
    Failure = 6,
};

}  // namespace game
