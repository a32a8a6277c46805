/*
 * Resets a body marker's material and tweens its scale when the body-sphere broadcasts arrive.
 * Awake registers both handlers. The resting material goes back on at each enable and again at
 * each Show, because a target marker can have recoloured the renderer while the object stayed
 * active.
 */
#include "game/posing/sphere_on_body.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/pop.h"

namespace game {

using engine::TweenService;
using engine::Vector3;

void SphereOnBody::Awake() {
    Listen(MyEventType::ShowBodySpheres, &SphereOnBody::Show);
    Listen(MyEventType::HideBodySpheres, &SphereOnBody::Hide);
}

void SphereOnBody::OnEnable() {
    PutWhite();
}

void SphereOnBody::Show(int /*level*/) {
    PutWhite();
    TweenService::Of(scene()).Scale(transform(), Vector3(0.18f), 0.6f);
}

void SphereOnBody::Hide() {
    ShrinkAway(transform(), 0.6f);
}

void SphereOnBody::PutWhite() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        renderer->material = whiteMat;
    } else {
        engine::Log::Warning("SphereOnBody '{}': no mesh renderer to colour", name());
    }
}

}  // namespace game
