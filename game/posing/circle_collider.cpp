/*
 * Answers a pointer release by tweening the local rotation of the parent, not of the object
 * itself; without a parent it only logs an error.
 */
#include "game/posing/circle_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_service.h"

namespace game {

void CircleCollider::OnPointerUp() {
    engine::Transform* parent = transform().parent();
    if (!parent) {
        engine::Log::Error("CircleCollider on '{}': no parent to turn", name());
        return;
    }
    engine::TweenService::Of(scene()).LocalRotate(*parent, engine::Vector3(-90.0f, 0.0f, 0.0f), 0.2f);
}

}  // namespace game
