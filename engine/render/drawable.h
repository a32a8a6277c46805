#pragma once
// Drawable: the base of the components that put a mesh on the screen at their object's transform
// (MeshRenderer, SkinnedMeshRenderer). While enabled on an active object it is listed in the scene's
// RenderWorld, which is what the renderer draws; drawables with the same mesh and texture are drawn
// together, instanced.
#include <cstdint>
#include <memory>

#include "engine/camera/mesh.h"
#include "engine/core/component.h"
#include "engine/render/frustum.h"
#include "engine/render/material.h"
#include "engine/render/render_world.h"

namespace engine {

class Drawable : public Component {
public:
    /// The mesh to draw; nullptr draws nothing.
    [[nodiscard]] virtual const std::shared_ptr<Mesh>& drawnMesh() const = 0;
    /// The material the mesh is drawn with; nullptr draws nothing.
    [[nodiscard]] virtual const Material* drawnMaterial() const = 0;

    /// The bounds of the drawn mesh in its own space, kept until the mesh changes (MarkChanged).
    [[nodiscard]] Aabb localBounds() const;
    /// The axis-aligned world bounds of the drawn mesh at the object's current pose.
    [[nodiscard]] Aabb worldBounds() const;

protected:
    Drawable() = default;
    Drawable(const Drawable& other) = default;  // a copy is listed when it is enabled
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    ListSlot slot_;
    mutable std::weak_ptr<const Mesh> boundsMesh_;  // which mesh bounds_ belongs to
    mutable uint64_t boundsVersion_ = 0;
    mutable Aabb bounds_;
};

}  // namespace engine
