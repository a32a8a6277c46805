#pragma once
// MeshRenderer: draws `mesh` with `material` at its object's transform. Meshes are shared: several
// renderers may draw one mesh; code that edits a mesh's arrays calls Mesh::MarkChanged() so that the
// renderer uploads it again. A mesh without normals is drawn flat-shaded.
#include <memory>

#include "engine/render/drawable.h"

namespace engine {

class MeshRenderer : public Drawable {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, Material material = {})
        : mesh(std::move(mesh)), material(std::move(material)) {}

    std::shared_ptr<Mesh> mesh;
    Material material;

    [[nodiscard]] const std::shared_ptr<Mesh>& drawnMesh() const override { return mesh; }
    [[nodiscard]] const Material* drawnMaterial() const override { return &material; }
};

}  // namespace engine
