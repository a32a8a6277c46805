/*
 * Drives the joystick's scale from two events and from its own activation; Show and OnEnable share
 * one pop.
 */
#include "game/ride/game_joystick.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/math/vector_text.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/pop.h"

namespace game {

using engine::TweenService;
using engine::Vector3;

// The logged position is the one the scene gave it, since OnEnable overwrites it later. Hide
// leaves the object active at scale 0, so Show needs only to scale.
void GameJoystick::Awake() {
    transform().SetLocalScale(Vector3(0.0f));
    Listen(MyEventType::ShowJoystick, &GameJoystick::Show);
    Listen(MyEventType::HideJoystick, &GameJoystick::Hide);
    engine::Log::Info(engine::ToText(transform().position()));
    gameObject().SetActive(false);
}

void GameJoystick::OnEnable() {
    transform().SetPosition(Vector3(0.26f, 0.0f, -2.4f));
    Pop();
}

void GameJoystick::Show() {
    Pop();
}

void GameJoystick::Hide() {
    ShrinkAway(transform(), 0.3f);
}

void GameJoystick::Pop() {
    PopIn(transform(), 1.2f, 0.2f);
}

}  // namespace game
