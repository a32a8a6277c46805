// The posing stage's aids: the four pose sets of target markers (children of the TargetPointsController
// object, in pose-set order) with the handles' depth targets, the two limb shape meshes that catch
// props in the drop, the reference picture panel with the four pictures drawn from the poses, and the
// guide hand.
#include <array>
#include <memory>
#include <string>
#include <tuple>

#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/posing/drag_to_move.h"
#include "game/posing/dynamic_mesh.h"
#include "game/posing/guide_hand.h"
#include "game/posing/reference_img.h"
#include "game/posing/target_point.h"
#include "game/posing/target_points_controller.h"
#include "game/scene/character_values.h"
#include "game/scene/procedural_art.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"
#include "game/scene/scene_values.h"
#include "game/scene/ui_values.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using scene_kit::AddObject;
using scene_kit::AddShape;
namespace sv = scene_values;
namespace palette = scene_values::palette;
namespace d = scene_values::detail;

void BuildTargetMarkers(engine::Scene& scene, SceneParts& parts) {
    // Under the character, so that the poses are written in its own space and ride along with it.
    GameObject& group = AddObject(scene, "TargetPoints", &parts.player->transform());
    group.AddComponent<TargetPointsController>();
    parts.targetPoints = &group;
    const engine::Material green = scene_kit::Unlit(palette::kMarkerGreen);
    const engine::Material white = scene_kit::Unlit(palette::kMarkerWhite);
    auto disc = [](float radius) {
        return engine::MakeCylinder(radius, sv::posing::kTargetDiscThickness, d::kLarge.segments);
    };
    // The badge's discs, front to back.
    const std::array<std::tuple<const char*, std::shared_ptr<engine::Mesh>, engine::Vector4, Vector3>, 4>
        badge{{
            {"Core", disc(sv::posing::kTargetCoreRadius), palette::kTargetCore,
             sv::posing::kTargetCoreOffset},
            {"Face", disc(sv::posing::kTargetFaceRadius), palette::kTarget, sv::posing::kTargetFaceOffset},
            {"Halo", disc(sv::posing::kTargetHaloRadius), palette::kTargetHalo,
             sv::posing::kTargetHaloOffset},
            {"Rim", disc(sv::posing::kTargetRimRadius), palette::kTargetRim, sv::posing::kTargetRimOffset},
        }};
    for (size_t set = 0; set < sv::posing::kPoseSets.size(); ++set) {
        // Every group starts hidden; the level start shows the one of the level.
        GameObject& poseSet = AddObject(scene, "PoseSet" + std::to_string(set + 1), &group.transform());
        for (size_t limb = 0; limb < 4; ++limb) {
            GameObject& target = AddObject(scene, std::string(sv::posing::kTargetNames[limb]),
                                           &poseSet.transform(), sv::posing::kPoseSets[set].limbs[limb]);
            auto& volume = target.AddComponent<engine::SphereCollider>();
            volume.SetRadius(sv::posing::kTargetRadius);
            volume.SetIsTrigger(true);
            auto& point = target.AddComponent<TargetPoint>();
            point.green = green;
            point.white = white;
            for (const auto& [name, mesh, color, offset] : badge)
                AddShape(scene, name, &target.transform(), mesh, scene_kit::Unlit(color), offset,
                         sv::posing::kTargetDiscEuler);
            parts.targets[set][limb] = &target;
        }
        poseSet.SetActive(false);
    }
    // Each handle takes the depth of its limb's target in the level's pose set.
    for (size_t limb = 0; limb < 4; ++limb) {
        auto* drag = parts.handles[limb]->GetComponent<DragToMove>();
        for (size_t set = 0; set < 4; ++set) drag->targetPos[set] = parts.targets[set][limb];
    }
}

void BuildLimbShapes(engine::Scene& scene, SceneParts& parts) {
    // The corners the shapes are spanned between: the two hands (or feet) as the apexes, and a ring of
    // points riding on the hips around them.
    auto ring = [&](const char* prefix, const std::array<Vector3, 4>& points) {
        std::array<GameObject*, 4> corners{};
        for (size_t i = 0; i < points.size(); ++i)
            corners[i] = &AddObject(scene, std::string(prefix) + std::to_string(i + 1),
                                    &parts.hips->transform(), points[i]);
        return corners;
    };
    const auto upperRing = ring("UpperShapeCorner", sv::posing::kUpperShapeRing);
    const auto lowerRing = ring("LowerShapeCorner", sv::posing::kLowerShapeRing);

    // The shapes rebuild themselves at the world origin, so they hang from an unmoved root.
    GameObject& holder = AddObject(scene, "CatchShapes", nullptr);
    auto addShape = [&](const char* name, GameObject* first, const std::array<GameObject*, 4>& corners,
                        GameObject* last) {
        GameObject& shape = AddObject(scene, name, &holder.transform());
        shape.AddComponent<engine::MeshRenderer>(nullptr, scene_kit::Unlit(palette::kLimbShape));
        auto& mesh = shape.AddComponent<DynamicMesh>();
        mesh.point = {first, corners[0], corners[1], corners[2], corners[3], last};
        mesh.propParent = parts.propParent;
        shape.SetActive(false);
    };
    addShape("DynamicMeshUp", parts.limbEnds[0], upperRing, parts.limbEnds[1]);
    addShape("DynamicMeshDown", parts.limbEnds[2], lowerRing, parts.limbEnds[3]);
}

void BuildReferencePicture(engine::Scene& scene, SceneParts& parts) {
    // A card whose children are the pictures of the four pose sets, child i for pose set i, all hidden
    // until the level start shows the one of its level.
    engine::RectTransform& panel =
        scene_kit::AddUi(scene, "ReferenceImg", parts.canvas->transform(), sv::ui::kReferencePanel);
    scene_kit::AddImage(panel,
                        engine::MakeRoundedRectTexture(static_cast<int>(sv::ui::kReferencePanel.size.x),
                                                       static_cast<int>(sv::ui::kReferencePanel.size.y),
                                                       sv::ui::kPanelCornerRadius),
                        palette::kPictureCard, false);
    for (size_t set = 0; set < sv::posing::kPoseSets.size(); ++set) {
        engine::RectTransform& picture = scene_kit::AddUi(scene, "PosePicture" + std::to_string(set + 1),
                                                          panel.transform(), sv::ui::kReferencePicture);
        auto texture = procedural_art::MakePosePicture(sv::posing::kPoseSets[set], sv::ui::kPictureWidth,
                                                       sv::ui::kPictureHeight);
        scene_kit::AddImage(picture, texture, palette::kUiWhite, false).sprite.name =
            std::string(sv::posing::kPoseSets[set].name);
        picture.gameObject().SetActive(false);
    }
    panel.gameObject().AddComponent<ReferenceImg>();
}

void BuildGuideHand(engine::Scene& scene, SceneParts& parts) {
    engine::RectTransform& guide =
        scene_kit::AddUi(scene, "GuideHand", parts.canvas->transform(), sv::ui::kGuideHand);
    engine::RectTransform& image =
        scene_kit::AddUi(scene, "GuideHandImage", guide.transform(), sv::ui::kGuideHandImage);
    scene_kit::AddImage(image, procedural_art::MakePointingHand(sv::ui::kHandIconSize), palette::kUiWhite,
                        false);
    guide.gameObject().AddComponent<GuideHand>().offset = sv::ui::kGuideHandOffset;
}

}  // namespace

void BuildPosingAids(engine::Scene& scene, SceneParts& parts) {
    BuildTargetMarkers(scene, parts);
    BuildLimbShapes(scene, parts);
    BuildReferencePicture(scene, parts);
    BuildGuideHand(scene, parts);
}

}  // namespace game
