/*
 * Recolours a body marker as it enters or leaves the trigger volume of its matching target. Start
 * turns this object's name into one marker name, and both trigger callbacks go through Accept with
 * a different material.
 */
#include "game/posing/target_point.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/scene_names.h"
#include "game/services/vibrator_manager.h"

namespace game {

namespace {
using scene_names::kBodyMarkers;
using scene_names::kTargetMarkers;
// Pairs are matched by index, so both name arrays must list the limbs in the same order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kSphereOfTarget{{
    {kTargetMarkers[0], kBodyMarkers[0]},
    {kTargetMarkers[1], kBodyMarkers[1]},
    {kTargetMarkers[2], kBodyMarkers[2]},
    {kTargetMarkers[3], kBodyMarkers[3]},
}};
}  // namespace

void TargetPoint::Start() {
    sphereName_.clear();
    for (const auto& [target, sphere] : kSphereOfTarget)
        if (name() == target) sphereName_ = sphere;
}

void TargetPoint::OnTriggerEnter(engine::Collider& other) {
    Accept(other, green);
}

void TargetPoint::OnTriggerExit(engine::Collider& other) {
    Accept(other, white);
}

void TargetPoint::Accept(engine::Collider& other, const engine::Material& material) {
    // The empty test comes first so that an unmatched target does not accept a collider whose own
    // name is empty.
    if (sphereName_.empty() || other.name() != sphereName_) return;
    if (auto* renderer = other.gameObject().GetComponent<engine::MeshRenderer>()) {
        renderer->material = material;
    } else {
        engine::Log::Warning("TargetPoint '{}': '{}' has no mesh renderer to colour", name(), other.name());
    }
    VibratorManager::Trigger(1);
}

}  // namespace game
