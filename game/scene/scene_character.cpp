// The character, tagged "Player", hanging from the elevator: a humanoid of capsules, spheres and boxes
// on a HumanoidRig, with its animator, its full-body IK rig, the pony tail on the spring bone
// "Bone.013", the body markers on its hands and feet, the limb handles that pull the IK effectors, the
// catch spheres of the drop, and the looks the price upgrades dress it in.
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/anim/spring_bone.h"
#include "engine/input/pick_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/core/scene_names.h"
#include "game/posing/drag_to_move.h"
#include "game/posing/hand_sphere_pos.h"
#include "game/posing/ik_switch.h"
#include "game/posing/player_controller.h"
#include "game/posing/sphere_on_body.h"
#include "game/scene/character_animation.h"
#include "game/scene/character_layout.h"
#include "game/scene/character_values.h"
#include "game/scene/outfits.h"
#include "game/scene/procedural_art.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"
#include "game/scene/scene_values.h"
#include "game/scene/wallet_values.h"

namespace game {
namespace {

using engine::GameObject;
using engine::HumanBone;
using engine::Vector3;
using scene_kit::AddObject;
using scene_kit::AddShape;
using scene_kit::Lit;
namespace sv = scene_values;
namespace cv = scene_values::character;
namespace palette = scene_values::palette;
namespace d = scene_values::detail;
namespace layout = character_layout;
namespace wallet = scene_values::wallet;

struct Meshes {
    std::shared_ptr<engine::Mesh> upperArm =
        engine::MakeCapsule(cv::kUpperArmRadius, cv::kUpperArmLength + cv::kUpperArmRadius,
                            d::kMedium.segments, d::kCapsuleRings);
    std::shared_ptr<engine::Mesh> lowerArm =
        engine::MakeCapsule(cv::kLowerArmRadius, cv::kLowerArmLength + cv::kLowerArmRadius,
                            d::kMedium.segments, d::kCapsuleRings);
    std::shared_ptr<engine::Mesh> hand =
        engine::MakeSphere(cv::kHandRadius, d::kMedium.segments, d::kMedium.rings);
    std::shared_ptr<engine::Mesh> upperLeg =
        engine::MakeCapsule(cv::kUpperLegRadius, cv::kUpperLegLength + cv::kUpperLegRadius,
                            d::kMedium.segments, d::kCapsuleRings);
    std::shared_ptr<engine::Mesh> lowerLeg =
        engine::MakeCapsule(cv::kLowerLegRadius, cv::kLowerLegLength + cv::kLowerLegRadius,
                            d::kMedium.segments, d::kCapsuleRings);
    std::shared_ptr<engine::Mesh> shoe = engine::MakeBox(cv::kShoeSize);
    std::shared_ptr<engine::Mesh> marker =
        engine::MakeSphere(sv::posing::kBodyMarkerRadius, d::kMedium.segments, d::kMedium.rings);
};

// A bone of the rig: an empty object; its body parts are children.
GameObject& AddBone(engine::Scene& scene, engine::HumanoidRig& rig, HumanBone bone, engine::Transform& parent,
                    const Vector3& position) {
    GameObject& object = AddObject(scene, std::string(engine::HumanBoneName(bone)), &parent, position);
    rig.SetBone(bone, &object.transform());
    return object;
}

// A capsule hanging from its bone's origin down the bone's length.
void AddLimbPart(engine::Scene& scene, GameObject& bone, const std::shared_ptr<engine::Mesh>& mesh,
                 float length, const engine::Vector4& color) {
    AddShape(scene, bone.name() + "Mesh", &bone.transform(), mesh, Lit(color),
             Vector3(0.0f, -length * 0.5f, 0.0f));
}

// The body marker of a limb, riding on its end bone: white, grown in by the posing and shrunk away after.
GameObject& AddBodyMarker(engine::Scene& scene, GameObject& end, int limb, const Meshes& meshes) {
    const engine::Material white = scene_kit::Unlit(palette::kMarkerWhite);
    GameObject& marker = AddShape(scene, std::string(sv::posing::kBodyMarkerNames[static_cast<size_t>(limb)]),
                                  &end.transform(), meshes.marker, white, layout::MarkerOffset(limb),
                                  Vector3(0.0f), Vector3(sv::posing::kBodyMarkerRestScale));
    auto& collider = marker.AddComponent<engine::SphereCollider>();
    collider.SetRadius(sv::posing::kBodyMarkerRadius);
    collider.SetIsTrigger(true);
    marker.AddComponent<SphereOnBody>().whiteMat = white;
    return marker;
}

void BuildHead(engine::Scene& scene, GameObject& head) {
    engine::Transform* t = &head.transform();
    AddShape(scene, "HeadMesh", t, engine::MakeSphere(cv::kHeadRadius, d::kLarge.segments, d::kLarge.rings),
             Lit(palette::kSkin), cv::kHeadCenter);
    AddShape(scene, "HairCap", t, engine::MakeSphere(cv::kHairRadius, d::kLarge.segments, d::kLarge.rings),
             Lit(palette::kHair), cv::kHairCenter, Vector3(0.0f), cv::kHairScale);
    auto eye = engine::MakeSphere(cv::kEyeRadius, d::kSmall.segments, d::kSmall.rings);
    auto cheek = engine::MakeSphere(cv::kCheekRadius, d::kSmall.segments, d::kSmall.rings);
    for (size_t i = 0; i < 2; ++i) {
        AddShape(scene, i == 0 ? "EyeLeft" : "EyeRight", t, eye, Lit(palette::kEyes), cv::kEyes[i]);
        AddShape(scene, i == 0 ? "CheekLeft" : "CheekRight", t, cheek, Lit(palette::kCheeks), cv::kCheeks[i],
                 Vector3(0.0f), cv::kCheekScale);
    }
    // The pony tail: a chain of bones from the back of the head, each with its ball of hair; the spring
    // bone on its root swings the chain.
    engine::Transform* parent = t;
    GameObject* root = nullptr;
    for (size_t i = 0; i < cv::kTailBones.size(); ++i) {
        GameObject& bone =
            AddShape(scene, "Bone.0" + std::to_string(13 + i), parent,
                     engine::MakeSphere(cv::kTailRadii[i], d::kMedium.segments, d::kMedium.rings),
                     Lit(palette::kHair), cv::kTailBones[i]);
        if (!root) root = &bone;
        parent = &bone.transform();
    }
    auto& spring = root->AddComponent<engine::SpringBone>();
    spring.stiffness = cv::kTailStiffness;
    spring.damping = cv::kTailDamping;
    spring.gravity = cv::kTailGravity;
}

}  // namespace

void BuildCharacter(engine::Scene& scene, SceneParts& parts) {
    Meshes meshes;
    GameObject& player = AddObject(scene, "Player", &parts.hanger->transform(), cv::kPosition, cv::kEuler);
    player.SetTag("Player");
    parts.player = &player;
    auto& rig = player.AddComponent<engine::HumanoidRig>();
    engine::Transform* root = &player.transform();

    // The spine and the head.
    GameObject& hips = AddBone(scene, rig, HumanBone::Hips, *root, cv::kHips);
    parts.hips = &hips;
    AddShape(scene, "Shorts", &hips.transform(), engine::MakeBox(cv::kShortsSize), Lit(palette::kShorts),
             cv::kShortsCenter);
    GameObject& spine = AddBone(scene, rig, HumanBone::Spine, hips.transform(), cv::kSpine);
    // The torso is the body renderer that takes the looks (its mesh and materials change with the price
    // tier). It hangs from "Axis", which a price purchase pulses; Axis rests at a tenth of the scale
    // and the body makes up for it.
    const Vector3 torsoShape(cv::kTorsoShapes[0].x, cv::kTorsoShapes[0].y, 0.0f);
    GameObject& axis =
        AddObject(scene, std::string(scene_names::kAxis), &spine.transform(), cv::kTorsoCenter);
    axis.transform().SetLocalScale(Vector3(wallet::kAxisRestScale));
    GameObject& body = AddObject(scene, "Body", &axis.transform());
    body.transform().SetLocalScale(cv::kTorsoScale / wallet::kAxisRestScale);
    parts.body = &body.AddComponent<engine::SkinnedMeshRenderer>(
        engine::MakeCapsule(torsoShape.x, torsoShape.y, d::kLarge.segments, d::kTorsoCapsuleRings),
        std::vector<engine::Material>{Lit(palette::kShirts[0])});
    GameObject& chest = AddBone(scene, rig, HumanBone::Chest, spine.transform(), cv::kChest);
    GameObject& neck = AddBone(scene, rig, HumanBone::Neck, chest.transform(), cv::kNeck);
    AddShape(scene, "NeckMesh", &neck.transform(),
             engine::MakeCapsule(cv::kNeckRadius, cv::kNeckLength, d::kSmall.segments, d::kCapsuleRings),
             Lit(palette::kSkin), cv::kNeckCenter);
    GameObject& head = AddBone(scene, rig, HumanBone::Head, neck.transform(), cv::kHead);
    BuildHead(scene, head);

    // The limbs, in limb order: left hand, right hand, left foot, right foot.
    struct LimbBones {
        HumanBone upper, lower, end;
    };
    constexpr LimbBones kLimbs[4] = {
        {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
        {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
        {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
        {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    };
    for (int limb = 0; limb < 4; ++limb) {
        const auto i = static_cast<size_t>(limb);
        const bool arm = layout::IsArm(limb);
        GameObject& from = arm ? chest : hips;
        const Vector3 rootOffset =
            layout::LimbRoot(limb) - (arm ? layout::ChestCenter() : layout::HipsCenter());
        GameObject& upper = AddBone(scene, rig, kLimbs[i].upper, from.transform(), rootOffset);
        GameObject& lower = AddBone(scene, rig, kLimbs[i].lower, upper.transform(),
                                    Vector3(0.0f, -layout::UpperLength(limb), 0.0f));
        GameObject& end = AddBone(scene, rig, kLimbs[i].end, lower.transform(),
                                  Vector3(0.0f, -layout::LowerLength(limb), 0.0f));
        if (arm) {
            AddLimbPart(scene, upper, meshes.upperArm, cv::kUpperArmLength, palette::kSkin);
            AddLimbPart(scene, lower, meshes.lowerArm, cv::kLowerArmLength, palette::kSkin);
            AddShape(scene, end.name() + "Mesh", &end.transform(), meshes.hand, Lit(palette::kSkin),
                     cv::kHandCenter);
        } else {
            AddLimbPart(scene, upper, meshes.upperLeg, cv::kUpperLegLength, palette::kShorts);
            AddLimbPart(scene, lower, meshes.lowerLeg, cv::kLowerLegLength, palette::kSkin);
            AddShape(scene, end.name() + "Mesh", &end.transform(), meshes.shoe, Lit(palette::kShoes),
                     cv::kShoeCenter);
        }
        parts.limbEnds[i] = &end;
        parts.limbMiddles[i] = &lower;
        parts.bodyMarkers[i] = &AddBodyMarker(scene, end, limb, meshes);
    }

    // The animator and the IK rig. The rig starts switched off; the level start switches it on and the
    // IK weight then moves between 0 and 1.
    player.AddComponent<engine::Animator>(MakeCharacterController());
    auto& ik = player.AddComponent<engine::FullBodyBipedIK>();
    ik.solver().SetReferences(rig);
    ik.SetEnabled(false);
    player.AddComponent<PlayerController>();
    player.AddComponent<IKSwitch>();
    player.AddComponent<engine::BlobShadow>().radius = cv::kShadowRadius;

    // The limb handles: a pick circle each, in front of the character's hand or foot. The IK effector
    // of the limb targets its handle from the start; a release snaps the handle to its handle sphere,
    // an empty riding on the end bone, so handle and limb stay together.
    for (int limb = 0; limb < 4; ++limb) {
        const auto i = static_cast<size_t>(limb);
        GameObject& handleSphere =
            AddObject(scene, std::string(sv::posing::kHandleSphereNames[i]), &parts.limbEnds[i]->transform());
        GameObject& handle =
            AddObject(scene, std::string(sv::posing::kHandleNames[i]), root, sv::posing::kHandleRest[i]);
        handle.AddComponent<engine::PickCollider>().radius = sv::posing::kHandlePickRadius;
        auto& drag = handle.AddComponent<DragToMove>();
        drag.jointNode = static_cast<DragToMove::JointNode>(limb);
        drag.handleSphere = &handleSphere;
        parts.handles[i] = &handle;

        const auto which = static_cast<engine::FullBodyBipedEffector>(limb);
        engine::IKEffector& effector = ik.solver().GetEffector(which);
        effector.target = &handle.transform();
        effector.positionWeight = cv::kEffectorWeight;
        GameObject& goal =
            AddObject(scene, std::string(sv::posing::kTargetNames[i]) + "BendGoal", root, cv::kBendGoals[i]);
        engine::IKLimb& chain = ik.solver().GetLimb(which);
        chain.bendGoal = &goal.transform();
        chain.bendGoalWeight = cv::kBendGoalWeight;
    }

    // The catch spheres of the drop, off until it switches them on: between the hands, between the feet,
    // and on each shin.
    auto addCatch = [&](const char* name, engine::Transform* parent, const Vector3& position,
                        float radius) -> GameObject& {
        GameObject& sphere = AddObject(scene, name, parent, position);
        auto& collider = sphere.AddComponent<engine::SphereCollider>();
        collider.SetRadius(radius);
        collider.SetIsTrigger(true);
        sphere.SetActive(false);
        return sphere;
    };
    GameObject& hands = addCatch("SphereHands", root, Vector3(0.0f), sv::posing::kHandsCatchRadius);
    auto& betweenHands = hands.AddComponent<HandSpherePos>();
    betweenHands.lPos = parts.limbEnds[0];
    betweenHands.rPos = parts.limbEnds[1];
    GameObject& feet = addCatch("SphereFeet", root, Vector3(0.0f), sv::posing::kFeetCatchRadius);
    auto& betweenFeet = feet.AddComponent<HandSpherePos>();
    betweenFeet.lPos = parts.limbEnds[2];
    betweenFeet.rPos = parts.limbEnds[3];
    parts.sphereHands = &hands;
    parts.sphereFeet = &feet;
    parts.sphereLeg1 = &addCatch("SphereLeg1", &parts.limbMiddles[2]->transform(),
                                 sv::posing::kLegCatchOffset, sv::posing::kLegCatchRadius);
    parts.sphereLeg2 = &addCatch("SphereLeg2", &parts.limbMiddles[3]->transform(),
                                 sv::posing::kLegCatchOffset, sv::posing::kLegCatchRadius);

    // The looks of the four price tiers (entry k - 1 for tier k): sporty, a dress, a jacket, a gown,
    // kept aside for the wallet to dress the body in; the holder is inactive, so they never show
    // themselves.
    GameObject& looks = AddObject(scene, "CharacterLooks", nullptr);
    looks.SetActive(false);
    for (size_t k = 0; k < parts.looks.size(); ++k) {
        GameObject& look = AddObject(scene, "Look" + std::to_string(k + 1), &looks.transform());
        const auto cloth = procedural_art::MakeOutfitTexture(
            static_cast<int>(k), wallet::looks::kTextureWidth, wallet::looks::kTextureHeight);
        parts.looks[k] = &look.AddComponent<engine::SkinnedMeshRenderer>(
            outfits::MakeOutfitMesh(static_cast<int>(k)),
            std::vector<engine::Material>{engine::Material(palette::kUiWhite, cloth)});
    }
}

}  // namespace game
