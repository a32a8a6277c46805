/*
 * Moves boxes by affine matrices and tests them against six planes taken from a view-projection
 * matrix, handling each box as a centre and half-sizes.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace engine {

Aabb TransformAabb(const Aabb& box, const Matrix4& matrix) {
    const Vector3 center = Vector3(matrix * Vector4(box.center(), 1.0f));
    const Vector3 extents = box.extents();
    Vector3 worldExtents(0.0f);
    // Absolute values let every axis add to the reach whatever its sign: half-sizes (1, 1, 1)
    // turned 45 degrees about z become about (1.41, 1.41, 1).
    for (int axis = 0; axis < 3; ++axis)
        for (int row = 0; row < 3; ++row) worldExtents[row] += std::abs(matrix[axis][row]) * extents[axis];
    return {center - worldExtents, center + worldExtents};
}

Frustum Frustum::FromViewProjection(const Matrix4& m) {
    // Gribb and Hartmann: each plane is the fourth row plus or minus one of the others.
    const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum frustum;
    frustum.planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vector4& plane : frustum.planes_) {
        const float length = glm::length(Vector3(plane));
        if (length > 1e-12f) plane /= length;
    }
    return frustum;
}

bool Frustum::Intersects(const Aabb& box) const {
    const Vector3 center = box.center();
    const Vector3 extents = box.extents();
    for (const Vector4& plane : planes_) {
        const Vector3 normal(plane);
        // The half-sizes projected on the normal: (1, 2, 1) on (0.6, 0.8, 0) reach 2.2, so a
        // centre up to 2.2 outside still passes.
        const float reach = glm::dot(glm::abs(normal), extents);
        if (glm::dot(normal, center) + plane.w < -reach) return false;
    }
    return true;
}

}  // namespace engine
