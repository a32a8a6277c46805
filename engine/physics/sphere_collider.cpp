/*
 * Validates and stores a ball's centre and radius, and turns them into a Bullet sphere when asked.
 * Each setter checks first, stores second and calls ShapeChanged last, so a refused value changes
 * nothing.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/detail/physics_body.h"
#include "engine/physics/detail/shape_limits.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    if (!IsFinite(center)) {
        Log::Warning("SphereCollider on '{}': centre is not a finite vector; keeping the old one", name());
        return;
    }
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("SphereCollider on '{}': radius {} is not a length; keeping {}", name(), radius,
                     radius_);
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
    // The largest scale component wins: radius 0.5 at scale (1, 3, 2) gives 1.5. A zero radius,
    // which SetRadius accepts, is raised to kMinimumExtent.
    const float r = std::max(radius_ * std::max({scale.x, scale.y, scale.z}), kMinimumExtent);
    return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
