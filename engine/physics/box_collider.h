#pragma once
// BoxCollider: an oriented box, `size` metres along the object's local axes around `center`.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    [[nodiscard]] const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    [[nodiscard]] const Vector3& size() const { return size_; }
    /// Negative components are taken as their absolute value; non-finite ones are refused (logged).
    void SetSize(const Vector3& size);

private:
    [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    [[nodiscard]] Vector3 shapeCenter() const override { return center_; }

    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

}  // namespace engine
