#pragma once
// Private to engine/physics: the limits every collider shape keeps to, so that Bullet always gets a
// shape it can handle.
#include <cmath>

#include "engine/math/math.h"

namespace engine {

/// The smallest half extent or radius handed to Bullet (metres); smaller sizes are raised to it.
inline constexpr float kMinimumExtent = 1e-4f;
/// The thickest skin around a convex hull (metres).
inline constexpr float kHullMargin = 0.01f;

inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace engine
