/*
 * Turns plain values into scene objects: everything starts from an object created under its
 * parent, then gets its local pose or rect, then its renderer, text or image. AddRod builds on
 * AddShape, which builds on AddObject, while AlignY supplies the rod's turn. The helpers return
 * references so that callers can go on adding children and components, and they keep no state
 * apart from the one mesh the rods share.
 */
#include "game/scene/scene_kit.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/sprite.h"

namespace game::scene_kit {

using engine::Vector3;

engine::GameObject& AddObject(engine::Scene& scene, std::string name, engine::Transform* parent,
                              const Vector3& position, const Vector3& euler) {
    engine::GameObject& object = scene.CreateObject(std::move(name), parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalEulerAngles(euler);
    return object;
}

engine::Material Lit(const engine::Vector4& color) {
    return engine::Material{color};
}

engine::Material Unlit(const engine::Vector4& color) {
    engine::Material material{color};
    material.unlit = true;
    return material;
}

// The mesh is held by shared pointer, so several objects can draw the same one, each with its own
// scale.
engine::GameObject& AddShape(engine::Scene& scene, std::string name, engine::Transform* parent,
                             std::shared_ptr<engine::Mesh> mesh, const engine::Material& material,
                             const Vector3& position, const Vector3& euler, const Vector3& scale) {
    engine::GameObject& object = AddObject(scene, std::move(name), parent, position, euler);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    return object;
}

engine::Quaternion AlignY(const Vector3& direction) {
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const float length = glm::length(direction);
    // Too short to normalise: dividing by this length would give NaN or a meaningless axis, so the
    // result is no turn.
    if (length < 1e-6f) return engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const Vector3 d = direction / length;
    const float cosine = glm::dot(up, d);
    // Straight down, the cross product below vanishes and gives no axis, so a half turn about x is
    // chosen; any horizontal axis would do.
    if (cosine < -0.99999f) return glm::angleAxis(glm::pi<float>(), Vector3(1.0f, 0.0f, 0.0f));
    const Vector3 axis = glm::cross(up, d);
    const float axisLength = glm::length(axis);
    if (axisLength < 1e-6f) return engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    // The cross product's length is the sine of the angle. For direction (2, 0, 0) the cosine is 0
    // and the axis (0, 0, -1), giving a 90 degree turn that takes +y to +x.
    return glm::angleAxis(std::atan2(axisLength, cosine), axis / axisLength);
}

engine::GameObject& AddRod(engine::Scene& scene, std::string name, engine::Transform* parent, float radius,
                           const Vector3& from, const Vector3& to, const engine::Material& material) {
    // A unit cylinder scaled to the rod, so that every rod of the scene shares one mesh.
    static const std::shared_ptr<engine::Mesh> unit =
        engine::MakeCylinder(1.0f, 1.0f, scene_values::detail::kSmall.segments);
    // The midpoint is the position because the cylinder is centred on its origin. From (0, 0, 0)
    // to (0, 3, 0) with radius 0.1, the rod sits at (0, 1.5, 0) with scale (0.1, 3, 0.1).
    engine::GameObject& rod = AddShape(scene, std::move(name), parent, unit, material, (from + to) * 0.5f);
    rod.transform().SetLocalRotation(AlignY(to - from));
    rod.transform().SetLocalScale(Vector3(radius, glm::length(to - from), radius));
    return rod;
}

std::shared_ptr<engine::Mesh> MergeBoxes(const std::vector<BoxPart>& parts) {
    auto merged = std::make_shared<engine::Mesh>();
    for (const BoxPart& part : parts) {
        const std::shared_ptr<engine::Mesh> box = engine::MakeBox(part.size);
        // Taken before this box's vertices are appended: its indices count from 0 and must be
        // shifted past those already merged.
        const auto base = static_cast<uint32_t>(merged->positions.size());
        for (const Vector3& p : box->positions) merged->positions.push_back(p + part.center);
        merged->normals.insert(merged->normals.end(), box->normals.begin(), box->normals.end());
        merged->uvs.insert(merged->uvs.end(), box->uvs.begin(), box->uvs.end());
        for (const uint32_t i : box->indices) merged->indices.push_back(base + i);
    }
    return merged;
}

engine::RectTransform& AddUi(engine::Scene& scene, std::string name, engine::Transform& parent,
                             const scene_values::ui::Place& place) {
    engine::RectTransform& rect = engine::CreateUiObject(scene, std::move(name), &parent);
    // Both anchors are the same point, so the size delta is the whole size, whatever the parent's
    // size.
    rect.SetAnchors(place.anchor, place.anchor);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    return rect;
}

engine::RectTransform& AddFill(engine::Scene& scene, std::string name, engine::Transform& parent) {
    engine::RectTransform& rect = engine::CreateUiObject(scene, std::move(name), &parent);
    // The anchors span the parent's corners, so a zero size delta means exactly the parent's size.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

engine::Text& AddLabel(engine::RectTransform& rect, std::string text, int fontSize,
                       const engine::Vector4& color) {
    auto& label = rect.gameObject().AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

engine::Image& AddImage(engine::RectTransform& rect, std::shared_ptr<const engine::Texture> texture,
                        const engine::Vector4& color, bool raycastTarget) {
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    // Without a texture no sprite is set, as for the demo buttons, which pass null and rely on the
    // colour.
    if (texture) image.sprite = engine::Sprite::Whole(std::move(texture));
    image.color = color;
    image.raycastTarget = raycastTarget;
    return image;
}

}  // namespace game::scene_kit
