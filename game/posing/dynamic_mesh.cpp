#include "game/posing/dynamic_mesh.h"

#include <iterator>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/scene_names.h"

namespace game {

using engine::Log;
using engine::Vector3;

namespace {
constexpr size_t kCorners = 6;
}  // namespace

DynamicMesh::DynamicMesh() {
    DeclareReference(&DynamicMesh::point);
    DeclareReference(&DynamicMesh::propParent);
    DeclareReference(&DynamicMesh::collider_);
}

DynamicMesh::DynamicMesh(const DynamicMesh& other)
    : GameComponent(other),
      TriggerReceiver(other),
      point(other.point),
      propParent(other.propParent),
      // The copied tree carries a copy of the collider; the declared reference points at it, and the first
      // enable replaces it, so the copy too ends with exactly one.
      collider_(other.collider_) {}

void DynamicMesh::OnEnable() {
    DrawOctahedron();
}

void DynamicMesh::OnDisable() {
    DropCollider();
}

void DynamicMesh::DropCollider() {
    engine::MeshCollider* collider = collider_.get();
    collider_ = nullptr;
    // An object on its way out takes its collider along; asking for the collider's own destruction
    // then would leave the scene a request for a component that is already gone.
    if (collider == nullptr || gameObject().isDestroyed()) return;
    // Out of the physics world at once; the component itself goes at the end of the frame.
    collider->SetEnabled(false);
    scene().Destroy(*collider);
}

void DynamicMesh::DrawOctahedron() {
    if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
    const bool built = BuildMesh();
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->mesh = mesh_;
    transform().SetPosition(Vector3(0.0f));
    DropCollider();  // one copied along with this object
    auto& collider = gameObject().AddComponent<engine::MeshCollider>();
    collider.SetMesh(built ? mesh_ : nullptr);
    collider.SetConvex(true);
    collider.SetIsTrigger(true);
    collider_ = &collider;
}

bool DynamicMesh::BuildMesh() {
    engine::Mesh& mesh = *mesh_;
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.uvs.clear();
    mesh.indices.clear();
    mesh.MarkChanged();
    if (point.size() < kCorners) {
        Log::Warning("DynamicMesh '{}': {} points, six are needed; the shape stays empty", name(),
                     point.size());
        return false;
    }
    std::vector<Vector3> vertices;
    vertices.reserve(kCorners);
    for (size_t i = 0; i < kCorners; ++i) {
        if (!point[i]) {
            Log::Warning("DynamicMesh '{}': point {} is missing; the shape stays empty", name(), i);
            return false;
        }
        vertices.push_back(point[i]->transform().position());
    }
    mesh.positions = std::move(vertices);
    mesh.indices.assign(std::begin(kIndices), std::end(kIndices));
    return true;
}

void DynamicMesh::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(scene_names::kProp)) return;
    if (!propParent) {
        Log::Warning("DynamicMesh '{}': no prop holder set; '{}' is not caught", name(), other.name());
        return;
    }
    other.transform().SetParent(&propParent->transform(), /*worldPositionStays=*/true);
    if (auto* body = other.gameObject().GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
}

}  // namespace game
