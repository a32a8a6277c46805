#pragma once
// Eases: the shape of a tween's progress. Each maps linear progress t in [0, 1] to eased progress,
// exactly 0 at t = 0 and exactly 1 at t = 1, so every tween lands on its end value bit for bit.
// OutBack overshoots past 1 in between. Formulas are the usual Penner curves.
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,  // the default of every tween (sequences default to Linear)
    InOutQuad,
    InOutSine,
    InOutCubic,
    OutBack,
};

/// Eased progress for linear progress `t`; t is clamped to [0, 1] first. Inline: it runs for every
/// tween every frame.
inline float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u / 2.0f;
        }
        case Ease::InOutSine:
            return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace engine
