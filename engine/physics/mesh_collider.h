#pragma once
// MeshCollider: the convex hull of a mesh's positions (in the object's local space), built at run time.
// The hull is taken when the mesh is set and again at each enable; a mesh changed in between is seen
// after SetMesh or the next enable. Without a mesh (or with no usable point) the collider is in the
// world but touches nothing. Flat or coinciding points give a flat or point-like hull with a thin skin.
// Only convex hulls are built: SetConvex(false) is refused with a warning.
#include <memory>

#include "engine/camera/mesh.h"
#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    [[nodiscard]] const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    /// Builds the hull from `mesh` (nullptr clears it). Non-finite positions are skipped, with a warning.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    [[nodiscard]] bool convex() const { return true; }
    void SetConvex(bool convex);

private:
    [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;

    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
