#pragma once
// CapsuleCollider: a cylinder with half-sphere caps, `height` metres from end to end (caps included)
// along `axis`, `radius` metres thick, around `center`. The height scales with the world scale along
// the axis, the radius with the larger of the two other components. A height below twice the radius
// makes a sphere.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    [[nodiscard]] const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    [[nodiscard]] float radius() const { return radius_; }
    /// A negative or non-finite radius is refused (logged) and the old one kept.
    void SetRadius(float radius);
    [[nodiscard]] float height() const { return height_; }
    /// A negative or non-finite height is refused (logged) and the old one kept.
    void SetHeight(float height);
    [[nodiscard]] Axis axis() const { return axis_; }
    void SetAxis(Axis axis);

private:
    [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    [[nodiscard]] Vector3 shapeCenter() const override { return center_; }

    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis axis_ = Axis::Y;
};

}  // namespace engine
