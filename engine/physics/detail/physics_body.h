#pragma once
// Private to engine/physics: what the world keeps for each simulated thing, and conversions between our
// math types and Bullet's. Bullet's headers come in here and stay out of the public headers.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/math/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Broadphase groups: a pair is made only where each side's group is in the other's mask.
inline constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr int kSolidGroup = btBroadphaseProxy::StaticFilter;   // static and kinematic solids
inline constexpr int kFrozenGroup = btBroadphaseProxy::DebrisFilter;  // dynamic bodies frozen at rest
inline constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
inline constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

/// A world pose as the physics sees it: position, rotation and the product of the local scales.
struct WorldPose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
};

/// One Bullet object: a static collider, or a rigid body with its collider (or none).
struct PhysicsBody {
    enum class Kind { Static, Kinematic, Dynamic };

    size_t index = 0;  // in the world's list
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    Collider* collider = nullptr;  // the shape's collider; null for a rigid body without one
    uint64_t colliderId = 0;
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> bullet;  // a btRigidBody when rigidbody is set; null: no shape
    Kind kind = Kind::Static;
    bool trigger = false;
    bool fresh = true;    // not stepped yet: a static or kinematic one stays awake for its first step
    int quietSteps = 0;   // steps without a move, for static and kinematic ones
    bool frozen = false;  // a sleeping dynamic body made fixed for Bullet (resting_bodies.h)
    int group = 0;        // its broadphase group and mask, as built
    int mask = 0;
    WorldPose synced;            // the transform's pose when the body last took it or wrote it
    uint64_t syncedVersion = 0;  // the transform's version then: while it holds, the pose does too
    Vector3 center{0.0f};

    [[nodiscard]] btRigidBody* rigid() const {
        return kind == Kind::Static ? nullptr : static_cast<btRigidBody*>(bullet.get());
    }
};

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w).normalized();
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine
