/*
 * Checks and stores the capsule's dimensions and builds the Bullet capsule for the chosen axis.
 * Radius and height are stored as given, even when they do not fit together; MakeShape reconciles
 * them, so the setters can be called in any order.
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/detail/physics_body.h"
#include "engine/physics/detail/shape_limits.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    if (!IsFinite(center)) {
        Log::Warning("CapsuleCollider on '{}': centre is not a finite vector; keeping the old one", name());
        return;
    }
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("CapsuleCollider on '{}': radius {} is not a length; keeping {}", name(), radius,
                     radius_);
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.0f) {
        Log::Warning("CapsuleCollider on '{}': height {} is not a length; keeping {}", name(), height,
                     height_);
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetAxis(Axis axis) {
    // Setting the same axis again skips the rebuild.
    if (axis_ == axis) return;
    axis_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
    const int along = static_cast<int>(axis_);
    // The remainder picks the two axes other than the capsule's own: for Y (1) they are 2 and 0.
    // With scale (2, 1, 3) the larger is 3, so radius 0.5 becomes 1.5. The height of 2 is then
    // raised to 3, which leaves a straight part of 0, a sphere.
    const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    const float r = std::max(radius_ * across, kMinimumExtent);
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(height_ * scale[along], 2.0f * r) - 2.0f * r;
    switch (axis_) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        case Axis::Y:
            break;
    }
    // Bullet's plain capsule stands along Y, so that case leaves the switch and is built here.
    return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace engine
