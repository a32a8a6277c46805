#include "game/ride/random_instanced_prop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace game {

using engine::Log;

namespace {

// The radius of a sphere about the object's origin that holds its colliders (at its own scale).
float ReachOf(const engine::GameObject& prop) {
    float reach = 0.0f;
    for (const auto* sphere : prop.GetComponents<engine::SphereCollider>())
        reach = std::max(reach, glm::length(sphere->center()) + sphere->radius());
    for (const auto* box : prop.GetComponents<engine::BoxCollider>())
        reach = std::max(reach, glm::length(box->center()) + 0.5f * glm::length(box->size()));
    for (const auto* capsule : prop.GetComponents<engine::CapsuleCollider>())
        reach = std::max(
            reach, glm::length(capsule->center()) + std::max(capsule->radius(), 0.5f * capsule->height()));
    const engine::Vector3 scale = glm::abs(prop.transform().localScale());
    return reach * std::max({scale.x, scale.y, scale.z});
}

// A small gap left between a new prop and the resting one under it.
constexpr float kClearance = 0.01f;

}  // namespace

RandomInstancedProp::RandomInstancedProp() {
    DeclareReference(&RandomInstancedProp::prop);
}

void RandomInstancedProp::Awake() {
    Listen(MyEventType::RandomProp, &RandomInstancedProp::RandomInstantiate);
}

void RandomInstancedProp::RandomInstantiate(int level) {
    Log::Info("level:{}", level);
    Log::Info("aaaaaa:{}", level / 5);
    if (level <= 0) return;
    int count = 0;
    int index = level / 5;
    if (index == 4) index = 3;
    if (level <= kTopLevel) {
        count = level * kPropsPerLevel;
    } else {
        // Only a corrupt store gets here: the game stops the price at 20. Twelve props a level would
        // otherwise run into the millions, and the kind index past the four kinds.
        count = kTopLevel * kPropsPerLevel;
        index = 3;
        Log::Warning(
            "RandomInstancedProp: price level {} is beyond {}; making the {} props of level {}, of the last "
            "kind",
            level, kTopLevel, count, kTopLevel);
    }
    if (prop.empty()) {
        Log::Warning("RandomInstancedProp '{}': no prop kinds set; no props made", name());
        return;
    }
    // Fewer kinds than the level asks for: the last one there is.
    const auto kind = std::min(static_cast<size_t>(index), prop.size() - 1);
    engine::GameObject* original = prop[kind].get();
    if (!original) {
        Log::Warning("RandomInstancedProp '{}': prop kind {} is missing; no props made", name(), kind);
        return;
    }
    NoteResting();
    for (int i = 0; i < count; ++i) NewProp(original);
    resting_.clear();
}

void RandomInstancedProp::NoteResting() {
    resting_.clear();
    for (engine::Transform* child : transform().children()) {
        const engine::GameObject& prop = child->gameObject();
        if (!prop.activeInHierarchy()) continue;
        const engine::Rigidbody* body = prop.GetComponent<engine::Rigidbody>();
        if (!body || !body->IsSleeping()) continue;
        resting_.push_back({child->localPosition(), ReachOf(prop)});
    }
}

float RandomInstancedProp::LiftedAbove(const engine::Vector3& spot, float reach) const {
    float y = spot.y;
    for (const Resting& rest : resting_) {
        const float apart = reach + rest.reach;
        const float across = glm::length(engine::Vector2(spot.x - rest.at.x, spot.z - rest.at.z));
        if (across >= apart) continue;
        y = std::max(y, rest.at.y + std::sqrt(apart * apart - across * across) + kClearance);
    }
    return y;
}

engine::GameObject* RandomInstancedProp::NewProp(engine::GameObject* _prop) {
    if (!_prop) return nullptr;
    engine::Random& draw = random();
    areaX = draw.Range(1.0f, 6.4f);
    areaY = draw.Range(1.0f, 1.6f);
    areaZ = draw.Range(-0.7f, 0.7f);
    // Above whatever rests under the spot: a prop made inside resting ones is held by them from every
    // side (they do not move for a slow push) and shakes in place for ever.
    areaY = LiftedAbove(engine::Vector3(areaX, areaY, areaZ), ReachOf(*_prop));
    const engine::Vector3 spot(areaX, areaY, areaZ);
    _prop->transform().SetPosition(spot);
    engine::GameObject& copy = scene().Instantiate(*_prop, &transform());
    // The template's position becomes the copy's place in the spawner's frame.
    copy.transform().SetLocalPosition(spot);
    return &copy;
}

}  // namespace game
