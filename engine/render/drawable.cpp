/*
 * Caches the drawn mesh's local bounds, derives world bounds from them, and lists the drawable in
 * its scene's RenderWorld while enabled.
 */
#include "engine/render/drawable.h"

#include "engine/core/transform.h"

namespace engine {

Aabb Drawable::localBounds() const {
    const std::shared_ptr<Mesh>& mesh = drawnMesh();
    if (!mesh) return {};
    // Owners are compared, not addresses: a new mesh may reuse a freed one's address.
    const bool sameMesh = !boundsMesh_.owner_before(mesh) && !mesh.owner_before(boundsMesh_);
    if (!sameMesh || boundsVersion_ != mesh->version()) {
        const auto [lo, hi] = mesh->Bounds();
        bounds_ = {lo, hi};
        boundsMesh_ = mesh;
        boundsVersion_ = mesh->version();
    }
    return bounds_;
}

Aabb Drawable::worldBounds() const {
    return TransformAabb(localBounds(), transform().localToWorldMatrix());
}

void Drawable::OnEnable() {
    RenderWorld::Of(scene()).Add(*this);
}
void Drawable::OnDisable() {
    RenderWorld::Of(scene()).Remove(*this);
}

}  // namespace engine
