// The props' behaviour in the scene: the spawner on PropSpawner with the four prop kinds, a Hold on
// each of the four catch spheres (the limb shapes catch by themselves), and the drain around the
// field where props that escaped it leave play. Built after the areas whose objects it wires.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/physics/box_collider.h"
#include "game/ride/destroy_prop.h"
#include "game/ride/hold.h"
#include "game/ride/random_instanced_prop.h"
#include "game/scene/props_values.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"

namespace game {
namespace {

namespace pv = scene_values::props;

engine::GameObject& Named(engine::Scene& scene, std::string_view name) {
    engine::GameObject* object = scene.Find(name);
    if (!object) throw std::logic_error("the scene has no " + std::string(name) + " for the props");
    return *object;
}

}  // namespace

void BuildProps(engine::Scene& scene, SceneParts& parts) {
    auto& spawner = Named(scene, "PropSpawner").AddComponent<RandomInstancedProp>();
    for (const char* kind : {"PropBall", "PropCube", "PropCan", "PropGem"})
        spawner.prop.emplace_back(Named(scene, kind));

    for (const char* sphere : {"SphereHands", "SphereFeet", "SphereLeg1", "SphereLeg2"})
        Named(scene, sphere).AddComponent<Hold>().propParent = &parts.propParent->transform();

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
