/*
 * Checks and stores the box's dimensions, asks for a rebuild after each accepted change, and turns
 * them into a Bullet box when the shape is made.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/log.h"
#include "engine/physics/detail/physics_body.h"
#include "engine/physics/detail/shape_limits.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    if (!IsFinite(center)) {
        Log::Warning("BoxCollider on '{}': centre is not a finite vector; keeping the old one", name());
        return;
    }
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    if (!IsFinite(size)) {
        Log::Warning("BoxCollider on '{}': size is not a finite vector; keeping the old one", name());
        return;
    }
    size_ = glm::abs(size);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
    // Bullet takes half extents: size 2 at scale 3 gives 3. The lower bound keeps a flat or
    // zero-scaled box from losing its thickness on an axis.
    const Vector3 half = glm::max(size_ * scale * 0.5f, Vector3(kMinimumExtent));
    return std::make_unique<btBoxShape>(ToBullet(half));
}

}  // namespace engine
