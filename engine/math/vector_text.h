#pragma once
// Vectors as the game's log lines write them: "(x.xx, y.yy)" and "(x.xx, y.yy, z.zz)", two decimals,
// a point as the decimal separator, and a negative zero written as 0.00.
#include <string>

#include "engine/math/math.h"

namespace engine {

[[nodiscard]] std::string ToText(const Vector2& v);
[[nodiscard]] std::string ToText(const Vector3& v);

}  // namespace engine
