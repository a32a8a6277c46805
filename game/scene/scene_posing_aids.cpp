// The posing stage's aids: the four pose sets of target markers (children of the TargetPointsController
// object, in pose-set order) with the handles' depth targets, the two limb shape meshes that catch
// props in the drop, the reference picture panel with the four pictures drawn from the poses, and the
// guide hand; the cheer of a reached target (each marker's glow and sparkles) and of a whole pose (the
// word over the picture, its confetti and the chimes).
#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_graphic.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/posing/drag_to_move.h"
#include "game/posing/dynamic_mesh.h"
#include "game/posing/guide_hand.h"
#include "game/posing/pose_cheer.h"
#include "game/posing/reach_cheer.h"
#include "game/posing/reference_img.h"
#include "game/posing/target_point.h"
#include "game/posing/target_points_controller.h"
#include "game/scene/character_values.h"
#include "game/scene/corner_follow.h"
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

// A burst of sparks around a reached target, played by its ReachCheer.
void AddSparkles(engine::Scene& scene, GameObject& target, ReachCheer& cheer) {
    namespace p = sv::posing;
    GameObject& object = AddObject(scene, "Sparkles", &target.transform());
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    effect.maxParticles = p::kSparkleCount;
    effect.duration = 0.5f;
    effect.looping = false;
    effect.playOnAwake = false;
    effect.rateOverTime = 0.0f;
    effect.bursts = {engine::ParticleBurst{0.0f, p::kSparkleCount}};
    effect.startLifetime = {p::kSparkleLifetime.x, p::kSparkleLifetime.y};
    effect.startSpeed = {p::kSparkleSpeed.x, p::kSparkleSpeed.y};
    effect.startSize = {p::kSparkleSize.x, p::kSparkleSize.y};
    effect.coneAngle = 180.0f;
    effect.drag = p::kSparkleDrag;
    effect.gravity = p::kSparkleGravity;
    effect.simulationSpace = engine::ParticleSpace::World;
    effect.sizeOverLifetime.keys = {{0.0f, 0.6f}, {0.2f, 1.0f}, {1.0f, 0.0f}};
    effect.colorOverLifetime.keys = {
        {0.0f, palette::kSparkle}, {0.6f, palette::kSparkle}, {1.0f, palette::kSparkleEnd}};
    effect.blend = engine::BillboardBlend::Additive;
    cheer.sparkles = &effect;
}

void BuildTargetMarkers(engine::Scene& scene, SceneParts& parts, std::vector<ReachCheer*>& cheers) {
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
    const std::shared_ptr<engine::Mesh> glowDisc = disc(sv::posing::kTargetGlowRadius);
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
            auto& cheer = target.AddComponent<ReachCheer>();
            cheer.reachedScale = sv::posing::kTargetReachedScale;
            for (const auto& [name, mesh, color, offset] : badge)
                cheer.badge.emplace_back(&AddShape(scene, name, &target.transform(), mesh,
                                                   scene_kit::Unlit(color), offset,
                                                   sv::posing::kTargetDiscEuler));
            GameObject& glow =
                AddShape(scene, "Glow", &target.transform(), glowDisc, scene_kit::Unlit(palette::kTargetGlow),
                         sv::posing::kTargetGlowOffset, sv::posing::kTargetDiscEuler);
            glow.transform().SetLocalScale(Vector3(0.0f));
            cheer.glow = &glow;
            AddSparkles(scene, target, cheer);
            cheers.push_back(&cheer);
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
    // The corners the shapes are spanned between: the two hands as the apexes of the upper one, with a
    // ring of points riding on the hips around them; the two feet as the apexes of the lower one, with
    // a corner in front of and behind each foot, following it (but not its turns).
    std::array<GameObject*, 4> upperRing{};
    for (size_t i = 0; i < upperRing.size(); ++i)
        upperRing[i] = &AddObject(scene, "UpperShapeCorner" + std::to_string(i + 1), &parts.hips->transform(),
                                  sv::posing::kUpperShapeRing[i]);
    // The shapes rebuild themselves at the world origin, so they hang from an unmoved root.
    GameObject& holder = AddObject(scene, "CatchShapes", nullptr);
    // Around the ring: left foot in front, right foot in front, right foot behind, left foot behind.
    const Vector3 c = sv::posing::kFeetShapeCorner;
    const std::array<std::pair<size_t, Vector3>, 4> feetCorners{{
        {2, c},
        {3, Vector3(-c.x, c.y, c.z)},
        {3, Vector3(-c.x, c.y, -c.z)},
        {2, Vector3(c.x, c.y, -c.z)},
    }};
    std::array<GameObject*, 4> lowerRing{};
    for (size_t i = 0; i < lowerRing.size(); ++i) {
        lowerRing[i] = &AddObject(scene, "LowerShapeCorner" + std::to_string(i + 1), &holder.transform());
        auto& follow = lowerRing[i]->AddComponent<CornerFollow>();
        follow.target = &parts.limbEnds[feetCorners[i].first]->transform();
        follow.frame = &parts.player->transform();
        follow.offset = feetCorners[i].second;
        follow.awayFrom = &parts.limbEnds[feetCorners[i].first == 2 ? 3 : 2]->transform();
        follow.reach = sv::posing::kFeetShapeReach;
    }

    auto addShape = [&](const char* name, GameObject* first, const std::array<GameObject*, 4>& corners,
                        GameObject* last) -> GameObject* {
        GameObject& shape = AddObject(scene, name, &holder.transform());
        shape.AddComponent<engine::MeshRenderer>(nullptr, scene_kit::Unlit(palette::kLimbShape));
        auto& mesh = shape.AddComponent<DynamicMesh>();
        mesh.point = {first, corners[0], corners[1], corners[2], corners[3], last};
        mesh.propParent = parts.propParent;
        shape.SetActive(false);
        return &shape;
    };
    parts.dynamicMeshUp = addShape("DynamicMeshUp", parts.limbEnds[0], upperRing, parts.limbEnds[1]);
    parts.dynamicMeshDown = addShape("DynamicMeshDown", parts.limbEnds[2], lowerRing, parts.limbEnds[3]);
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

// The word that pops over the pose card when the pose is complete, the confetti from behind it (one
// effect a colour, on the canvas after the word so drawn over it), and the chimes, played through the
// effects player's source so that the sound switch holds for them. Every target marker tells it.
void BuildPoseCheer(engine::Scene& scene, SceneParts& parts, const std::vector<ReachCheer*>& reaches) {
    namespace ui = sv::ui;
    engine::Transform& canvas = parts.canvas->transform();
    engine::RectTransform& word = scene_kit::AddUi(scene, "PerfectWord", canvas, ui::kPerfectWord);
    word.transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, ui::kPerfectTilt));
    scene_kit::AddImage(
        word,
        engine::MakeRoundedRectTexture(static_cast<int>(ui::kPerfectWord.size.x),
                                       static_cast<int>(ui::kPerfectWord.size.y), ui::kPerfectCornerRadius),
        palette::kPerfectRibbon, false);
    scene_kit::AddLabel(scene_kit::AddFill(scene, "PerfectText", word.transform()),
                        std::string(ui::kPerfectText), ui::kPerfectTextSize, palette::kUiWhite);
    auto& cheer = word.gameObject().AddComponent<PoseCheer>();
    cheer.showTime = ui::kPerfectShowTime;

    engine::RectTransform& confetti = scene_kit::AddUi(scene, "PerfectConfetti", canvas, ui::kPerfectWord);
    const std::shared_ptr<engine::Texture> paper = procedural_art::MakeConfettiPiece();
    for (size_t i = 0; i < palette::kConfetti.size(); ++i) {
        engine::RectTransform& piece =
            scene_kit::AddUi(scene, "Confetti" + std::to_string(i + 1), confetti.transform(),
                             {ui::kCenter, ui::kCenter, {0.0f, 0.0f}, {0.0f, 0.0f}});
        auto& effect = piece.gameObject().AddComponent<engine::ParticleEffect>();
        effect.layer = engine::BillboardLayer::Overlay;
        effect.maxParticles = ui::kConfettiPieces;
        effect.duration = 0.5f;
        effect.looping = false;
        effect.playOnAwake = false;
        effect.rateOverTime = 0.0f;
        effect.bursts = {engine::ParticleBurst{0.0f, ui::kConfettiPieces}};
        effect.startLifetime = {ui::kConfettiLifetime.x, ui::kConfettiLifetime.y};
        effect.startSpeed = {ui::kConfettiSpeed.x, ui::kConfettiSpeed.y};
        effect.startSize = {ui::kConfettiSize.x, ui::kConfettiSize.y};
        effect.startRotation = {0.0f, 360.0f};
        effect.rotationSpeed = {-360.0f, 360.0f};
        effect.coneAngle = ui::kConfettiFan;
        effect.shapeRadius = ui::kPerfectWord.size.y * 0.5f;
        effect.drag = ui::kConfettiDrag;
        effect.gravity = ui::kConfettiGravity;
        effect.startColor = palette::kConfetti[i];
        effect.colorOverLifetime.keys = {{0.0f, engine::Vector4(1.0f)},
                                         {0.7f, engine::Vector4(1.0f)},
                                         {1.0f, engine::Vector4(1.0f, 1.0f, 1.0f, 0.0f)}};
        effect.texture = paper;
        piece.gameObject().AddComponent<engine::ParticleGraphic>();
        cheer.confetti.emplace_back(&effect);
    }

    if (engine::Transform* effects = parts.services->transform().Find("SFXManager"))
        cheer.voice = effects->gameObject().GetComponent<engine::AudioSource>();
    for (int step = 0; step < 4; ++step) cheer.chimes.push_back(engine::MakeChimeSound(step * 2));
    cheer.fanfare = engine::MakeFanfareSound();
    for (ReachCheer* reach : reaches) reach->cheer = &cheer;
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
    std::vector<ReachCheer*> reaches;
    BuildTargetMarkers(scene, parts, reaches);
    BuildLimbShapes(scene, parts);
    BuildReferencePicture(scene, parts);
    BuildPoseCheer(scene, parts, reaches);
    BuildGuideHand(scene, parts);
}

}  // namespace game
