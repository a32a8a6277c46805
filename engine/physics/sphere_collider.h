#pragma once
// SphereCollider: a ball of `radius` metres around `center`; the radius scales with the largest
// component of the world scale.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    [[nodiscard]] const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    [[nodiscard]] float radius() const { return radius_; }
    /// A negative or non-finite radius is refused (logged) and the old one kept.
    void SetRadius(float radius);

private:
    [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    [[nodiscard]] Vector3 shapeCenter() const override { return center_; }

    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
