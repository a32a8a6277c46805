// The money helpers: additions stop at the ends of the 32-bit range, floats are clamped before they
// are truncated.
#include "game/economy/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace game {
namespace {

struct AddCase {
    int32_t a;
    int64_t b;
    int32_t sum;
};

TEST(Money, AddSaturatesAtBothEnds) {
    constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
    constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
    const AddCase cases[] = {
        {0, 25, 25},
        {100, -100, 0},
        {2'147'483'600, 47, 2'147'483'647},             // exactly the top: no saturation needed
        {2'147'483'600, 48, 2'147'483'647},             // one past the top
        {2'147'483'647, 2'147'483'647, 2'147'483'647},  // two 32-bit amounts
        {2'000'000'000, kInt64Max, 2'147'483'647},      // a 64-bit amount cannot overflow the sum
        {-2'147'483'647, -1, -2'147'483'647 - 1},
        {-2'147'483'647 - 1, -1, -2'147'483'647 - 1},
        {-5, kInt64Min, -2'147'483'647 - 1},
        {-2'147'483'647 - 1, kInt64Max, 2'147'483'647},
    };
    for (const AddCase& c : cases) {
        EXPECT_EQ(AddMoney(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
}

TEST(Money, FromFloatTruncatesTowardZeroInsideTheRange) {
    EXPECT_EQ(MoneyFromFloat(30.25f), 30);  // 5.5 x 5.5
    EXPECT_EQ(MoneyFromFloat(24.999f), 24);
    EXPECT_EQ(MoneyFromFloat(-7.9f), -7);
    EXPECT_EQ(MoneyFromFloat(0.0f), 0);
    // The largest float below 2^31 and -2^31 itself are in range and convert exactly.
    EXPECT_EQ(MoneyFromFloat(2147483520.0f), 2'147'483'520);
    EXPECT_EQ(MoneyFromFloat(-2147483648.0f), -2'147'483'647 - 1);
}

TEST(Money, FromFloatClampsBeyondTheRange) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(MoneyFromFloat(2147483648.0f), 2'147'483'647);  // 2^31: the first float above the top
    EXPECT_EQ(MoneyFromFloat(1e20f), 2'147'483'647);
    EXPECT_EQ(MoneyFromFloat(inf), 2'147'483'647);
    EXPECT_EQ(MoneyFromFloat(-2147483904.0f), -2'147'483'647 - 1);  // the first float below -2^31
    EXPECT_EQ(MoneyFromFloat(-inf), -2'147'483'647 - 1);
    EXPECT_EQ(MoneyFromFloat(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace game
