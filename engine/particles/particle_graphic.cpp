/*
 * Looks up the effect on its own object at every draw, so a missing, disabled or world-layer
 * effect simply adds no quads.
 */
#include "engine/particles/particle_graphic.h"

#include "engine/particles/particle_effect.h"

namespace engine {

void ParticleGraphic::Draw(QuadSink& sink, float groupAlpha) {
    const ParticleEffect* effect = GetComponent<ParticleEffect>();
    if (!effect || !effect->isActiveAndEnabled()) return;
    const BillboardSet& set = effect->billboards();
    if (set.layer != BillboardLayer::Overlay) return;
    DrawBillboardQuads(set, DrawnColor(groupAlpha), sink);
}

}  // namespace engine
