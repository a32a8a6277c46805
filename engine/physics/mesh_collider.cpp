/*
 * Builds a convex Bullet hull from the finite, scaled positions of a shared mesh. SetMesh stores
 * the mesh and reports the change, and MakeShape reads the stored mesh whenever a shape is wanted,
 * returning null when there is no point to use.
 */
#include "engine/physics/mesh_collider.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/detail/physics_body.h"
#include "engine/physics/detail/shape_limits.h"

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
    if (mesh) {
        const auto bad = std::count_if(mesh->positions.begin(), mesh->positions.end(),
                                       [](const Vector3& p) { return !IsFinite(p); });
        if (bad > 0)
            Log::Warning(
                "MeshCollider on '{}': {} of the {} positions of mesh '{}' are not finite; the hull "
                "leaves them out",
                name(), bad, mesh->positions.size(), mesh->name);
        else if (mesh->positions.empty())
            Log::Warning("MeshCollider on '{}': mesh '{}' has no positions; the collider touches nothing",
                         name(), mesh->name);
    }
    mesh_ = std::move(mesh);
    // Comes after the assignment, so that a shape rebuilt in response reads the new mesh.
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (!convex)
        Log::Warning("MeshCollider on '{}': only convex hulls are built; the collider stays convex", name());
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale) const {
    if (!mesh_) return nullptr;
    auto hull = std::make_unique<btConvexHullShape>();
    Vector3 lo(0.0f), hi(0.0f);
    for (const Vector3& p : mesh_->positions) {
        if (!IsFinite(p)) continue;
        const Vector3 scaled = p * scale;
        // Bounds start at the first usable point, not the origin: x from 10 to 11 must measure 1,
        // not 11.
        if (hull->getNumPoints() == 0) lo = hi = scaled;
        lo = glm::min(lo, scaled);
        hi = glm::max(hi, scaled);
        // False puts off the bounds update for each point; recalcLocalAabb does it once after the
        // loop.
        hull->addPoint(ToBullet(scaled), false);
    }
    if (hull->getNumPoints() == 0) return nullptr;
    hull->recalcLocalAabb();
    // Bullet grows a hull by its margin; keep that skin thin next to the hull's size.
    const Vector3 extent = hi - lo;
    // A largest side of 0.1 gives a margin of 0.005, a side of 1 is capped at 0.01, and coinciding
    // points get 0.0001.
    const float largest = std::max({extent.x, extent.y, extent.z});
    hull->setMargin(std::clamp(0.05f * largest, kMinimumExtent, kHullMargin));
    return hull;
}

}  // namespace engine
