#pragma once
// Money is a 32-bit signed integer everywhere in the game (the wallet, costs, payouts). These helpers
// are the only way money is added or made from a float: an amount never wraps past the ends of the
// 32-bit range, it stops there.
//
//     Write(store, PrefKeys::TotalMoney, AddMoney(stored, money));      // stops at 2 147 483 647
//     const int32_t money = MoneyFromFloat(onePropValue * (ratio * n));  // truncated toward zero
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

inline constexpr int32_t kMaxMoney = std::numeric_limits<int32_t>::max();  // 2 147 483 647
inline constexpr int32_t kMinMoney = std::numeric_limits<int32_t>::min();

/// a + b, saturated to the 32-bit range instead of wrapping. `b` is wide so that a caller can add a
/// 64-bit amount (or the difference of two 32-bit ones) without overflowing on the way.
[[nodiscard]] constexpr int32_t AddMoney(int32_t a, int64_t b) {
    // Clamping b first keeps the 64-bit sum itself from overflowing: any |b| beyond 2^32 saturates anyway.
    constexpr int64_t kReach = int64_t{1} << 33;
    const int64_t bClamped = b > kReach ? kReach : (b < -kReach ? -kReach : b);
    const int64_t sum = int64_t{a} + bClamped;
    if (sum > kMaxMoney) return kMaxMoney;
    if (sum < kMinMoney) return kMinMoney;
    return static_cast<int32_t>(sum);
}

/// A float amount truncated toward zero, as a cast would, but clamped to the 32-bit range first:
/// converting a float beyond it is undefined. Not-a-number gives 0.
[[nodiscard]] inline int32_t MoneyFromFloat(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is the first float above the range; -2^31 itself converts exactly.
    constexpr float kTwoPow31 = 2147483648.0f;
    if (value >= kTwoPow31) return kMaxMoney;
    if (value < -kTwoPow31) return kMinMoney;
    return static_cast<int32_t>(value);
}

}  // namespace game
