#pragma once
// Collider: the shape of an object for the physics world (box, sphere, capsule, convex mesh). Units
// are metres in the object's local space; sizes scale with the object's world scale (the product of
// the local scales up the parent chain, absolute values).
//
// A collider takes part while it is enabled on an active object: enabling it or activating its object
// adds it to the world, disabling, deactivating or destroying removes it at once, with no exit events.
// One whose destruction is pending does not come back when its object is activated again.
// - On an object with a Rigidbody it is that body's shape. One collider per body: further colliders on
//   the same object take part in no collisions (a warning says so).
// - Without a Rigidbody on its own object it is static: it takes its pose from its transform before
//   every step, however its parents move, and pushes nothing. A collider on a child of a rigid body's
//   object is such a static collider too; it does not join the parent's body.
// - A trigger collides with nothing; its overlaps with any other collider (solid or trigger, static
//   ones included) are reported to TriggerReceiver components on both objects. Two colliders of the
//   same object never report.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/math.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

class Collider : public Component {
public:
    ~Collider() override;

    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// The Rigidbody on this collider's own object, or nullptr.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    /// True while the collider takes part in the physics world.
    [[nodiscard]] bool inWorld() const { return id_ != 0; }
    /// The owning object's tag, as trigger handlers like to ask.
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const;

protected:
    Collider() = default;
    /// Copies the settings; the copy is in no world until it is enabled.
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;
    /// Shape setters call this: the world builds the shape again.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    /// The shape at world scale `scale` (non-negative), centred on the shape's own origin; nullptr when
    /// there is nothing to collide with (a mesh collider without points).
    [[nodiscard]] virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
    /// Where the shape's origin lies in the object's local space (before scaling).
    [[nodiscard]] virtual Vector3 shapeCenter() const { return Vector3(0.0f); }

    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;  // the body it shapes; null when it shapes none
    uint64_t id_ = 0;              // the world's name for this enable; 0 when out of the world
    bool isTrigger_ = false;
    bool warnedSpare_ = false;
};

}  // namespace engine
