// Eases: exact ends (tweens land on their end values bit for bit) and the shapes the game names.
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The test of the ends loops over this list, so an ease left out of it is not checked there.
constexpr Ease kAll[] = {Ease::Linear,    Ease::InQuad,     Ease::OutQuad, Ease::InOutQuad,
                         Ease::InOutSine, Ease::InOutCubic, Ease::OutBack};

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (const Ease ease : kAll) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        // Input outside 0 to 1 must give the nearer end exactly: 1.5 gives 1, also for OutBack,
        // which rises above 1 on its way.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << "clamped";
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << "clamped";
    }
}

struct EasePoint {
    Ease ease;
    float t;
    float value;
};

TEST(Ease, ShapesAtKnownPoints) {
    // Two of them worked out: InOutQuad at 0.75 is 1 - 2 * 0.25^2 = 0.875, and InOutCubic at 0.25
    // is 4 * 0.25^3 = 0.0625.
    const EasePoint points[] = {
        {Ease::Linear, 0.25f, 0.25f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},          {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},    {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const EasePoint& p : points) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(p.ease) << " at " << p.t);
        // Between the ends a rounding error is accepted, unlike at 0 and 1.
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.value, 1e-6f);
    }
}

}  // namespace
}  // namespace engine
