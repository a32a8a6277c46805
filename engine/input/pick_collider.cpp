/*
 * Lets the pointer press flat circles in the scene. Colliders enter and leave the scene's
 * PickColliders as they are enabled and disabled, and that service is itself a pointer consumer of
 * Input. A press casts a ray from the main camera, and the nearest circle hit is kept in pressed_;
 * drags and the release go there without picking again. Deliver passes each step on to the
 * receivers on that collider's object.
 */
#include "engine/input/pick_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"

namespace engine {

Vector3 PickCollider::worldCenter() const {
    return transform().TransformPoint(Vector3(offset, 0.0f));
}

float PickCollider::worldRadius() const {
    const Vector3 scale = transform().lossyScale();
    // The absolute values keep the radius positive on mirrored objects: radius 0.5 with scale (-2,
    // 1, 5) gives 1, as z plays no part.
    return radius * std::max(std::abs(scale.x), std::abs(scale.y));
}

std::optional<float> PickCollider::Raycast(const Vector3& origin, const Vector3& direction) const {
    const Vector3 center = worldCenter();
    const Vector3 normal = transform().rotation() * Vector3(0, 0, 1);
    const float facing = glm::dot(direction, normal);
    if (std::abs(facing) < 1e-6f) return std::nullopt;  // the ray runs along the circle's plane
    // Distance to the circle's plane, in lengths of direction. From z = 10 looking along -z at a
    // centre at z = 2, it is -8 / -1 = 8. The signs cancel when seen from behind, so both faces
    // can be hit.
    const float distance = glm::dot(center - origin, normal) / facing;
    if (distance < 0.0f) return std::nullopt;
    const Vector3 hit = origin + direction * distance;
    if (glm::length(hit - center) > worldRadius()) return std::nullopt;
    return distance;
}

void PickCollider::OnEnable() {
    PickColliders::Of(scene()).Register(*this);
}
void PickCollider::OnDisable() {
    PickColliders::Of(scene()).Unregister(*this);
}

PickColliders::PickColliders(Scene& scene) : scene_(scene) {
    if (Input* input = Input::Find(scene)) input->AddConsumer(*this, PointerPriority::World);
}

PickColliders::~PickColliders() {
    if (Input* input = Input::Find(scene_)) input->RemoveConsumer(*this);
}

PickColliders& PickColliders::Of(Scene& scene) {
    if (PickColliders* existing = scene.GetService<PickColliders>()) return *existing;
    return scene.AddService<PickColliders>(scene);
}

void PickColliders::Register(PickCollider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
        colliders_.push_back(&collider);
}

void PickColliders::Unregister(PickCollider& collider) {
    std::erase(colliders_, &collider);
    // Switched off while pressed: that press is over for it, even if it comes back before the release.
    if (pressed_ == &collider) pressed_ = nullptr;
}

PickCollider* PickColliders::Pick(const Camera& camera, const Vector2& screen) const {
    const Ray ray = camera.ScreenPointToRay(screen);
    PickCollider* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (PickCollider* collider : colliders_) {
        const std::optional<float> hit = collider->Raycast(ray.origin, ray.direction);
        // At equal distances the collider registered first wins.
        if (hit && (!nearest || *hit < nearestDistance)) {
            nearest = collider;
            nearestDistance = *hit;
        }
    }
    return nearest;
}

template <typename F>
void PickColliders::Deliver(const char* step, F&& call) {
    PickCollider* collider = pressed_.get();
    if (!collider || !collider->isActiveAndEnabled()) return;
    // The receivers are gathered before the first call, because a receiver may change the object's
    // components. Each is then checked again, as an earlier one may have destroyed or disabled it.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : collider->gameObject().components())
        if (dynamic_cast<PointerReceiver*>(component.get())) receivers.emplace_back(component.get());
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.get();
        if (!component || !component->isActiveAndEnabled()) continue;
        auto* receiver = dynamic_cast<PointerReceiver*>(component);
        Guard(component, step, [&] { call(*receiver); });
    }
}

bool PickColliders::OnPointerDown(const Vector2& screen) {
    const Camera* camera = Camera::main(scene_);
    if (!camera) return false;
    PickCollider* hit = Pick(*camera, screen);
    if (!hit) return false;
    // Set before Deliver, which reads the target from pressed_.
    pressed_ = hit;
    Deliver("OnPointerDown", [](PointerReceiver& r) { r.OnPointerDown(); });
    return true;
}

void PickColliders::OnPointerDrag(const Vector2& /*screen*/) {
    Deliver("OnPointerDrag", [](PointerReceiver& r) { r.OnPointerDrag(); });
}

void PickColliders::OnPointerUp(const Vector2& /*screen*/) {
    Deliver("OnPointerUp", [](PointerReceiver& r) { r.OnPointerUp(); });
    // Cleared only after the release has been delivered, for the same reason.
    pressed_ = nullptr;
}

}  // namespace engine
