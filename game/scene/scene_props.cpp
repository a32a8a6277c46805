// The props' behaviour in the scene: the spawner on PropSpawner with the four prop kinds, a Hold on
// each of the four catch spheres (the limb shapes catch by themselves), and the drain around the
// field where props that escaped it leave play. Built after the areas whose objects it wires.
#include "engine/physics/box_collider.h"
#include "game/ride/destroy_prop.h"
#include "game/ride/hold.h"
#include "game/ride/random_instanced_prop.h"
#include "game/scene/props_values.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"

namespace game {

namespace pv = scene_values::props;

void BuildProps(engine::Scene& scene, SceneParts& parts) {
    auto& spawner = parts.propSpawner->AddComponent<RandomInstancedProp>();
    for (engine::GameObject* kind : parts.propKinds) spawner.prop.emplace_back(kind);

    for (engine::GameObject* sphere :
         {parts.sphereHands, parts.sphereFeet, parts.sphereLeg1, parts.sphereLeg2})
        sphere->AddComponent<Hold>().propParent = &parts.propParent->transform();

    engine::GameObject& drain = scene_kit::AddObject(scene, "PropDrain", nullptr);
    for (const pv::DrainPart& part : pv::kDrain) {
        auto& volume = drain.AddComponent<engine::BoxCollider>();
        volume.SetCenter(part.center);
        volume.SetSize(part.size);
        volume.SetIsTrigger(true);
    }
    drain.AddComponent<DestroyProp>();
}

}  // namespace game
