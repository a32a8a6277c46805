/*
 * Turns the elevator's entry into a trigger volume into the start of camera following and the
 * showing of the drop button.
 */
#include "game/camera/camera_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/event_center.h"
#include "game/core/scene_names.h"

namespace game {

void CameraTrigger::Awake() {
    Listen(MyEventType::OpenCameraTrigger, &CameraTrigger::Show);
    gameObject().SetActive(false);
}

void CameraTrigger::Show() {
    gameObject().SetActive(true);
}

void CameraTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(scene_names::kElevator)) return;
    EventCenter::Broadcast(MyEventType::ChangeCam);
    EventCenter::Broadcast(MyEventType::ShowDropBtn);
    // Switching itself off makes this fire once per opening; OpenCameraTrigger arms it again
    // through Show.
    gameObject().SetActive(false);
}

}  // namespace game
