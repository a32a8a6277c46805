#pragma once
// DynamicMesh: a limb shape that catches props. Each enable rebuilds its mesh as the octahedron of six
// scene points as they are at that moment (entries 0 and 5 the apexes, 1-4 the ring), moves its own
// object to the world origin so that the vertices lie where the points were, and adds a convex trigger
// MeshCollider of that shape; each disable destroys that collider, so while enabled the object carries
// exactly one. A collider tagged "Prop" that enters is moved under `propParent`, keeping its place in
// the world, and its rigid body becomes kinematic without gravity.
//
// The mesh is this component's own (never a shared asset); a MeshRenderer on the object, if any, draws
// it. With fewer than six points, or a point missing, the mesh stays empty (a warning says so) and
// the collider touches nothing.
#include <memory>
#include <vector>

#include "engine/camera/mesh.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/trigger_receiver.h"
#include "game/core/game_component.h"

namespace engine {
class MeshCollider;
}  // namespace engine

namespace game {

class DynamicMesh : public GameComponent, public engine::TriggerReceiver {
public:
    DynamicMesh();
    /// A copy gets a mesh of its own and no collider until it is enabled.
    DynamicMesh(const DynamicMesh& other);

    /// The corners; entries 0 to 5 are used, further entries ignored.
    std::vector<engine::Ref<engine::GameObject>> point;
    /// Where caught props go.
    engine::Ref<engine::GameObject> propParent;

    /// The triangles of the octahedron, in order: apex 0 against the ring order, apex 5 with it.
    static constexpr uint32_t kIndices[24] = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4,
                                              5, 1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1};

    /// Rebuilds the mesh from the points, moves the object to the origin and adds the trigger collider.
    void DrawOctahedron();
    /// The shape as last built (empty before the first enable).
    [[nodiscard]] const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Clears the mesh and fills it from the points; false (with a warning) when a point is missing.
    bool BuildMesh();
    // Takes the collider out of the world and has it destroyed.
    void DropCollider();

    std::shared_ptr<engine::Mesh> mesh_;
    engine::Ref<engine::MeshCollider> collider_;
};

}  // namespace game
