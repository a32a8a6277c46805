/*
 * Turns the light's rotation into a direction, and lists the light in its scene's RenderWorld from
 * OnEnable until OnDisable.
 */
#include "engine/render/directional_light.h"

#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace engine {

Vector3 DirectionalLight::direction() const {
    return glm::normalize(transform().rotation() * Vector3(0.0f, 0.0f, -1.0f));
}

void DirectionalLight::OnEnable() {
    RenderWorld::Of(scene()).Add(*this);
}
void DirectionalLight::OnDisable() {
    RenderWorld::Of(scene()).Remove(*this);
}

}  // namespace engine
