/*
 * Gathers props that touch the volume under one holder and later frees them there. Without a
 * holder, a catch is logged and skipped, and a release does nothing.
 */
#include "game/ride/hold.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ride/prop_catch.h"

namespace game {

Hold::Hold() {
    DeclareReference(&Hold::propParent);
}

void Hold::OnTriggerEnter(engine::Collider& other) {
    if (!prop_catch::IsProp(other)) return;
    engine::Transform* holder = propParent.get();
    if (!holder) {
        engine::Log::Warning("Hold '{}': no prop holder set; '{}' is not caught", name(), other.name());
        return;
    }
    prop_catch::Catch(other.gameObject(), holder);
}

void Hold::DropMoney() {
    engine::Transform* holder = propParent.get();
    if (!holder) return;
    // Works on a copy of the child list. The props stay under the holder; only the kinematic flag
    // changes, and children without a body are passed over.
    const std::vector<engine::Transform*> children = holder->children();
    for (engine::Transform* child : children)
        if (auto* body = child->gameObject().GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
}

}  // namespace game
