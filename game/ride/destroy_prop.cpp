#include "game/ride/destroy_prop.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/ride/prop_catch.h"

namespace game {

DestroyProp::DestroyProp() {
    DeclareMethod("RetireProp", &DestroyProp::RetireNext);
}

void DestroyProp::OnTriggerEnter(engine::Collider& other) {
    if (!prop_catch::IsProp(other)) return;
    // Out of the world at once (no further contact this step); the component goes at the frame's end.
    other.SetEnabled(false);
    scene().Destroy(other);
    sinking_.emplace_back(other.gameObject());
    Invoke("RetireProp", kSinkSeconds);
}

void DestroyProp::RetireNext() {
    if (sinking_.empty()) return;
    const engine::Ref<engine::GameObject> next = sinking_.front();
    sinking_.pop_front();
    if (engine::GameObject* prop = next.get()) prop->SetActive(false);
}

}  // namespace game
