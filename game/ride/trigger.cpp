/*
 * Start schedules the opening of the collider, and each prop is then caught inside its own enter
 * callback, with no queue or delay as in PropTrigger.
 */
#include "game/ride/trigger.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "game/ride/prop_catch.h"

namespace game {

namespace {
constexpr float kOpenDelay = 1.0f;
}  // namespace

Trigger::Trigger() {
    DeclareMethod("OpenTrigger", &Trigger::OpenTrigger);
    DeclareReference(&Trigger::myParent);
}

void Trigger::Start() {
    Invoke("OpenTrigger", kOpenDelay);
}

void Trigger::OpenTrigger() {
    if (auto* box = GetComponent<engine::BoxCollider>())
        box->SetEnabled(true);
    else
        engine::Log::Warning("Trigger '{}': no box collider to switch on", name());
}

void Trigger::OnTriggerEnter(engine::Collider& other) {
    if (!prop_catch::IsProp(other)) return;
    // With myParent unset the prop becomes a root, still kinematic.
    prop_catch::Catch(other.gameObject(), myParent.get());
}

}  // namespace game
