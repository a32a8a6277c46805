/*
 * Works out where a blob shadow lies and how wide and dark it is, and keeps the component listed
 * in its scene's RenderWorld while enabled.
 */
#include "engine/render/blob_shadow.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/drawable.h"

namespace engine {

BlobShadow::Disc BlobShadow::ComputeDisc() const {
    Vector3 center = transform().position();
    float bottom = center.y;
    float contactRadius = radius;
    if (const Drawable* drawable = GetComponent<Drawable>(); drawable && drawable->drawnMesh()) {
        const Aabb bounds = drawable->worldBounds();
        center = bounds.center();
        bottom = bounds.min.y;
        // Extents of 0.4 and 0.3 give a radius of 0.6.
        if (contactRadius <= 0.0f) contactRadius = std::max(bounds.extents().x, bounds.extents().z) * 1.5f;
    }
    if (contactRadius <= 0.0f) contactRadius = 0.5f;
    Disc disc;
    disc.center = {center.x, groundHeight, center.z};
    const float height = bottom - groundHeight;
    // A little below the ground still counts as resting on it (a prop sunk into a soft contact).
    if (height < -0.05f || fadeHeight <= 0.0f) return disc;
    // fadeHeight is above 0 here, so the division is defined. With fadeHeight 6 and a height of 3,
    // rise is 0.5: the radius is multiplied by 1.3 and an opacity of 0.5 drops to 0.25.
    const float rise = std::clamp(height / fadeHeight, 0.0f, 1.0f);
    disc.radius = contactRadius * (1.0f + 0.6f * rise);
    disc.opacity = std::clamp(opacity, 0.0f, 1.0f) * (1.0f - rise);
    return disc;
}

void BlobShadow::OnEnable() {
    RenderWorld::Of(scene()).Add(*this);
}
void BlobShadow::OnDisable() {
    RenderWorld::Of(scene()).Remove(*this);
}

}  // namespace engine
