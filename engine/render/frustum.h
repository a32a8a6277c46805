#pragma once
// Axis-aligned boxes and the view frustum test that culls what a camera cannot see.
// A frustum comes from a view-projection matrix in OpenGL's clip convention (-w <= x, y, z <= w).
#include <array>

#include "engine/math/math.h"

namespace engine {

struct Aabb {
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    [[nodiscard]] Vector3 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] Vector3 extents() const { return (max - min) * 0.5f; }
};

/// The axis-aligned box around `box` moved by the affine `matrix`.
[[nodiscard]] Aabb TransformAabb(const Aabb& box, const Matrix4& matrix);

class Frustum {
public:
    [[nodiscard]] static Frustum FromViewProjection(const Matrix4& viewProjection);
    /// False only when the box lies wholly outside one of the six planes (a box near a corner may
    /// pass while being outside: culling is conservative).
    [[nodiscard]] bool Intersects(const Aabb& box) const;

private:
    // Planes as (normal, d) with the inside where dot(normal, p) + d >= 0; normals are unit length.
    std::array<Vector4, 6> planes_{};
};

}  // namespace engine
