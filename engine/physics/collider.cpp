#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/detail/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    // The scene always disables a component before freeing it; this covers a world that skipped that.
    if (world_ && id_ != 0) world_->Forget(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponent<Rigidbody>();
}

const std::string& Collider::tag() const {
    return gameObject().tag();
}

bool Collider::CompareTag(std::string_view tag) const {
    return gameObject().CompareTag(tag);
}

void Collider::OnEnable() {
    // One whose destruction is pending does not come back (an object re-activated in the frame that
    // destroys its collider keeps only the colliders that stay).
    if (isDestroyed() || gameObject().isDestroyed()) return;
    world_ = PhysicsWorld::Find(scene());
    if (world_) world_->Attach(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Detach(*this);
    world_ = nullptr;
}

void Collider::ShapeChanged() {
    if (world_ && id_ != 0) world_->Rebuild(*this);
}

}  // namespace engine
