#pragma once
// Small helpers the scene builders share: objects with a pose, shapes with a material, merged meshes,
// and user-interface objects placed on the reference screen. They set what they are given and nothing
// else; every value comes from scene_values.h.
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/mesh.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/scene/scene_values.h"

namespace game::scene_kit {

/// A new object under `parent` (a root when null) at a local position and turn.
engine::GameObject& AddObject(engine::Scene& scene, std::string name, engine::Transform* parent,
                              const engine::Vector3& position = engine::Vector3(0.0f),
                              const engine::Vector3& euler = engine::Vector3(0.0f));

/// An opaque lit material of `color` (transparent when its alpha is below 1).
[[nodiscard]] engine::Material Lit(const engine::Vector4& color);
/// An unlit material: it shows its colour as it is (markers, effects).
[[nodiscard]] engine::Material Unlit(const engine::Vector4& color);

/// A new object under `parent` drawing `mesh` with `material`.
engine::GameObject& AddShape(engine::Scene& scene, std::string name, engine::Transform* parent,
                             std::shared_ptr<engine::Mesh> mesh, const engine::Material& material,
                             const engine::Vector3& position = engine::Vector3(0.0f),
                             const engine::Vector3& euler = engine::Vector3(0.0f),
                             const engine::Vector3& scale = engine::Vector3(1.0f));

/// A cylinder of `radius` standing between two points of its parent's space (a cable, a strap, a
/// limb part), placed and turned so that its axis runs from `from` to `to`.
engine::GameObject& AddRod(engine::Scene& scene, std::string name, engine::Transform* parent, float radius,
                           const engine::Vector3& from, const engine::Vector3& to,
                           const engine::Material& material);

/// A box `size` with its centre at `center`, for merging.
struct BoxPart {
    engine::Vector3 center;
    engine::Vector3 size;
};
/// One mesh of several boxes (an open box, a frame): one draw instead of several.
[[nodiscard]] std::shared_ptr<engine::Mesh> MergeBoxes(const std::vector<BoxPart>& parts);

/// The rotation that turns the +y axis onto `direction` (any length but zero).
[[nodiscard]] engine::Quaternion AlignY(const engine::Vector3& direction);

// --- user interface, laid out on the reference screen (scene_values::ui) ---

/// A UI object under `parent` at `place`.
engine::RectTransform& AddUi(engine::Scene& scene, std::string name, engine::Transform& parent,
                             const scene_values::ui::Place& place);
/// A UI object that fills its parent.
engine::RectTransform& AddFill(engine::Scene& scene, std::string name, engine::Transform& parent);
/// A text label on `rect`.
engine::Text& AddLabel(engine::RectTransform& rect, std::string text, int fontSize,
                       const engine::Vector4& color);
/// An image showing `texture` (whole) tinted `color`.
engine::Image& AddImage(engine::RectTransform& rect, std::shared_ptr<const engine::Texture> texture,
                        const engine::Vector4& color, bool raycastTarget);

}  // namespace game::scene_kit
