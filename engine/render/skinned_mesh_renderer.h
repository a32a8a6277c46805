#pragma once
// SkinnedMeshRenderer: the character's body. A look is a mesh and a list of materials; the game
// changes looks by assigning another look's `sharedMesh` and then its `materials`. Bones are not
// modelled: the mesh follows the object's transform. A mesh here has a single part, so the first
// material colours it; the others are kept with the look. With no material it is not drawn.
#include <memory>
#include <vector>

#include "engine/render/drawable.h"

namespace engine {

class SkinnedMeshRenderer : public Drawable {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(std::shared_ptr<Mesh> mesh, std::vector<Material> materials)
        : sharedMesh(std::move(mesh)), materials(std::move(materials)) {}

    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Material> materials;

    [[nodiscard]] const std::shared_ptr<Mesh>& drawnMesh() const override { return sharedMesh; }
    [[nodiscard]] const Material* drawnMaterial() const override {
        return materials.empty() ? nullptr : &materials.front();
    }
};

}  // namespace engine
