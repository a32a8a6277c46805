/*
 * Keeps a body's settings and passes them to Bullet while the scene's physics world holds it.
 * Enabling looks up the world and attaches; disabling detaches. Setters reject bad input and store
 * what they accept; mass, kinematic and gravity changes then ask the world for a rebuild, while
 * drag and velocity go straight to the live Bullet body. Velocity reads prefer that body and fall
 * back to the stored value.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_body.h"
#include "engine/physics/detail/shape_limits.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Velocities are read through the getters, so a copy of a moving body starts with its current
// speed rather than the last one set. The world, registration and Bullet body are not carried
// over.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

// After a normal OnDisable world_ is null and nothing happens here; Forget is for destruction that
// skipped the disable step.
Rigidbody::~Rigidbody() {
    if (world_ && registered_) world_->Forget(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // Zero must be refused because Bullet treats a body of mass 0 as static.
    if (!std::isfinite(kilograms) || kilograms <= 0.0f) {
        Log::Warning("Rigidbody on '{}': mass {} is not a positive number; keeping {}", name(), kilograms,
                     mass_);
        return;
    }
    if (mass_ == kilograms) return;
    mass_ = kilograms;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool gravity) {
    if (useGravity_ == gravity) return;
    useGravity_ = gravity;
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
    // The isfinite test is what stops NaN, which would pass both range comparisons.
    if (!std::isfinite(drag) || drag < 0.0f || drag > 1.0f) {
        Log::Warning("Rigidbody on '{}': drag {} is outside 0 to 1; keeping {}", name(), drag, drag_);
        return;
    }
    drag_ = drag;
    // Bullet sets both dampings in one call, so the other is passed along unchanged. Drag is the
    // share of speed lost per second: 0.1 leaves 90% after one second.
    if (btRigidBody* body = body_ ? body_->rigid() : nullptr) body->setDamping(drag_, angularDrag_);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f || drag > 1.0f) {
        Log::Warning("Rigidbody on '{}': angular drag {} is outside 0 to 1; keeping {}", name(), drag,
                     angularDrag_);
        return;
    }
    angularDrag_ = drag;
    if (btRigidBody* body = body_ ? body_->rigid() : nullptr) body->setDamping(drag_, angularDrag_);
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* body = body_ ? body_->rigid() : nullptr) return FromBullet(body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& metresPerSecond) {
    if (!IsFinite(metresPerSecond)) {
        Log::Warning("Rigidbody on '{}': velocity is not a finite vector; ignored", name());
        return;
    }
    velocity_ = metresPerSecond;
    btRigidBody* body = body_ ? body_->rigid() : nullptr;
    // A kinematic body gets no velocity from here; the value is only stored.
    if (body && !isKinematic_) {
        body->setLinearVelocity(ToBullet(metresPerSecond));
        body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* body = body_ ? body_->rigid() : nullptr) return FromBullet(body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (!IsFinite(radiansPerSecond)) {
        Log::Warning("Rigidbody on '{}': angular velocity is not a finite vector; ignored", name());
        return;
    }
    angularVelocity_ = radiansPerSecond;
    btRigidBody* body = body_ ? body_->rigid() : nullptr;
    if (body && !isKinematic_) {
        body->setAngularVelocity(ToBullet(radiansPerSecond));
        body->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& newtons) {
    if (!IsFinite(newtons)) {
        Log::Warning("Rigidbody on '{}': force is not a finite vector; ignored", name());
        return;
    }
    btRigidBody* body = body_ ? body_->rigid() : nullptr;
    // Unlike a velocity, a force is not stored: without a dynamic Bullet body it is dropped.
    if (!body || isKinematic_) return;
    body->applyCentralForce(ToBullet(newtons));
    body->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* body = body_ ? body_->rigid() : nullptr;
    // Bullet ignores a change to sleeping from DISABLE_DEACTIVATION, so leaving early keeps such a
    // body from being stopped yet still awake.
    if (!body || body->getActivationState() == DISABLE_DEACTIVATION) return;
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // The wake is forced because a frozen body is marked static, and Bullet ignores an unforced
    // activate on those.
    if (btRigidBody* body = body_ ? body_->rigid() : nullptr) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = body_ ? body_->rigid() : nullptr;
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    if (isDestroyed() || gameObject().isDestroyed()) return;
    world_ = PhysicsWorld::Find(scene());
    if (world_) world_->Attach(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Detach(*this);
    // Cleared only after Detach, so later setters just store their values until the next OnEnable.
    world_ = nullptr;
}

void Rigidbody::SettingsChanged() {
    if (world_ && registered_) world_->Rebuild(*this);
}

}  // namespace engine
