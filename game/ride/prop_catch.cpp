/*
 * Holds the prop test and the catch in one place, so that Trigger and PropTrigger agree on both.
 */
#include "game/ride/prop_catch.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/scene_names.h"

namespace game::prop_catch {

bool IsProp(const engine::Collider& collider) {
    return collider.CompareTag(scene_names::kProp);
}

void Catch(engine::GameObject& prop, engine::Transform* parent) {
    prop.transform().SetParent(parent, /*worldPositionStays=*/true);
    // A prop without a rigid body is still reparented.
    if (auto* body = prop.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

}  // namespace game::prop_catch
