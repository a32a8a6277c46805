/*
 * Queues each prop on entry and schedules one delayed call for it; that call takes the front of
 * the queue and hands it to the shared catch. One entry in waiting_ stands for one pending call,
 * so the two must be added together.
 */
#include "game/ride/prop_trigger.h"

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "game/core/scene_names.h"
#include "game/ride/prop_catch.h"

namespace game {

namespace {
constexpr float kOpenDelay = 1.0f;
constexpr float kCatchDelay = 1.0f;
}  // namespace

PropTrigger::PropTrigger() {
    DeclareMethod("OpenCollider", &PropTrigger::OpenCollider);
    // This name is bound to CatchNext, not to the method called OpenKinematic, which needs an
    // argument that Invoke here does not pass.
    DeclareMethod("OpenKinematic", &PropTrigger::CatchNext);
    DeclareReference(&PropTrigger::newParent);
}

void PropTrigger::Start() {
    if (engine::GameObject* player = scene().FindWithTag(scene_names::kPlayer))
        newParent = player->transform().parent();
    else
        engine::Log::Warning("PropTrigger '{}': no object tagged Player; caught props keep their parent",
                             name());
    Invoke("OpenCollider", kOpenDelay);
}

void PropTrigger::RemapReferences(const engine::CloneMap& map) {
    for (auto& prop : waiting_) prop.Remap(map);
}

void PropTrigger::OpenCollider() {
    if (auto* box = GetComponent<engine::BoxCollider>())
        box->SetEnabled(true);
    else
        engine::Log::Warning("PropTrigger '{}': no box collider to switch on", name());
}

void PropTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!prop_catch::IsProp(other)) return;
    // A prop that enters twice is queued twice and caught twice; the second catch sets the same
    // parent and kinematic flag again.
    waiting_.emplace_back(other.gameObject());
    Invoke("OpenKinematic", kCatchDelay);
}

void PropTrigger::CatchNext() {
    if (waiting_.empty()) return;
    // Copied, because pop_front destroys the element that front refers to.
    const engine::Ref<engine::GameObject> next = waiting_.front();
    waiting_.pop_front();
    if (engine::GameObject* prop = next.get()) OpenKinematic(*prop);  // a prop destroyed meanwhile: none
}

void PropTrigger::OpenKinematic(engine::GameObject& other) {
    prop_catch::Catch(other, newParent.get());
}

}  // namespace game
