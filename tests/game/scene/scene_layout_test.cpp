// The game's scene as the components find it: every name and tag a component looks up is there once,
// children come in the order the components count on, first children are what the components take
// them for, and each component sits on the object its job needs, with the references the scene sets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/anim/spring_bone.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/input/pick_collider.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera/camera_control.h"
#include "game/camera/camera_movement.h"
#include "game/camera/camera_trigger.h"
#include "game/core/level_manager.h"
#include "game/posing/done_btn.h"
#include "game/posing/drag_to_move.h"
#include "game/posing/dynamic_mesh.h"
#include "game/posing/guide_hand.h"
#include "game/posing/hand_sphere_pos.h"
#include "game/posing/ik_switch.h"
#include "game/posing/player_controller.h"
#include "game/posing/player_idle_state_behaviour.h"
#include "game/posing/reference_img.h"
#include "game/posing/sphere_on_body.h"
#include "game/posing/start_game.h"
#include "game/posing/target_point.h"
#include "game/posing/target_points_controller.h"
#include "game/ride/change_stick_pos.h"
#include "game/ride/count_down.h"
#include "game/ride/drop.h"
#include "game/ride/game_joystick.h"
#include "game/ride/horizontal_move.h"
#include "game/ride/stick.h"
#include "game/scene/character_values.h"
#include "game/scene/scene_values.h"
#include "game/services/level_text.h"
#include "game/services/panel_tween.h"
#include "game/services/sound_btn_ui.h"
#include "game/services/vibrator_btn_ui.h"
#include "game/services/vibrator_manager.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game::testing {
namespace {

namespace sv = scene_values;
using engine::GameObject;

// Goes through the scene with ForEachObject and adds one for each exact name match, so an absent
// name gives 0 and a duplicate gives 2 or more. The walk has to take in inactive objects: Box and
// CountDown are expected to count as 1 here, and both are built inactive.
int CountNamed(const engine::Scene& scene, std::string_view name) {
    int count = 0;
    scene.ForEachObject([&](GameObject& object) { count += object.name() == name ? 1 : 0; });
    return count;
}

using GameSceneLayout = GameSceneTest;

// Checks the scene as it is built, without a Load, so a failure here points at the building of the
// scene and not at something a component did once it was running.
TEST_F(GameSceneLayout, EveryNameAndTagLookedUpIsThereOnce) {
    // Found by name (Find returns the first of a name, so a second one would be missed silently).
    for (const char* name :
         {"Player", "Car", "Elevator", "PropParent", "Box", "Bone.013", "LHSphere", "RHSphere", "LFSphere",
          "RFSphere", "CameraRig", "PlayingCam", "CountDown", "DoneBtn", "StartBtn"}) {
        EXPECT_EQ(CountNamed(scene, name), 1) << name;
    }
    // A tag and a name are separate labels, so an object can have the right name and still be
    // missed by a lookup by tag. Each pair says which object has to answer to the tag.
    struct Tagged {
        const char* tag;
        const char* name;
    };
    for (const Tagged t :
         {Tagged{"Player", "Player"}, Tagged{"Elevator", "Elevator"}, Tagged{"Box", "Box"}}) {
        const std::vector<GameObject*> found = scene.FindGameObjectsWithTag(t.tag);
        // Exactly one match is needed: none would make the read of found[0] run past the end of
        // the vector, and two would leave it to the search order which object a component gets.
        ASSERT_EQ(found.size(), 1u) << t.tag;
        EXPECT_EQ(found[0]->name(), t.name) << t.tag;
    }
    // Only the prop kinds are props before the spawner makes any, and they never show themselves.
    for (GameObject* prop : scene.FindGameObjectsWithTag("Prop")) {
        // activeInHierarchy is also false when only a parent is inactive, so a prop kind may stay
        // hidden through the object that holds it and need not be switched off itself.
        EXPECT_FALSE(prop->activeInHierarchy()) << prop->name();
        EXPECT_NE(prop->GetComponent<engine::Rigidbody>(), nullptr) << prop->name();
        EXPECT_NE(prop->GetComponent<engine::Collider>(), nullptr) << prop->name();
    }
    // The loop above passes when nothing carries the tag, so this count also proves that it
    // checked something. The coin and drop tests take the prop kinds by index modulo 4, so they
    // too need four to choose from.
    EXPECT_EQ(scene.FindGameObjectsWithTag("Prop").size(), 4u);
}

TEST_F(GameSceneLayout, TheCharacterHangsFromTheElevatorWithItsRigAnimatorAndIk) {
    // The two links make the chain Car, Elevator, Player. The unload depends on it: the drop test
    // reads the travel time from the character's world x, and that follows the steering only while
    // the character hangs from the car.
    GameObject& player = Named("Player");
    EXPECT_TRUE(player.transform().IsChildOf(Named("Elevator").transform()))
        << "the elevator carries the character";
    EXPECT_TRUE(Named("Elevator").transform().IsChildOf(Named("Car").transform()))
        << "the car carries the elevator";
    EXPECT_NE(Named("Elevator").GetComponent<engine::Collider>(), nullptr)
        << "the camera trigger sees the elevator";

    auto* rig = player.GetComponent<engine::HumanoidRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->IsComplete());
    auto* animator = player.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    const auto& controller = *animator->controller();
    // The type is compared as well as the name, because a parameter that is found by name but
    // declared with another type would not hold the kind of value its user sets.
    struct Parameter {
        const char* name;
        engine::AnimatorParameterType type;
    };
    for (const Parameter p : {Parameter{"isDroop", engine::AnimatorParameterType::Bool},
                              Parameter{"isStaticIdle", engine::AnimatorParameterType::Bool},
                              Parameter{"IdleState", engine::AnimatorParameterType::Int}}) {
        const int index = controller.FindParameter(p.name);
        // A missing parameter gives a negative index. The check must stop the test here, since the
        // cast to size_t below would turn -1 into a huge index.
        ASSERT_GE(index, 0) << p.name;
        EXPECT_EQ(controller.parameters()[static_cast<size_t>(index)].type, p.type) << p.name;
    }
    // The first check does not tell which state holds the hook. The second adds that the default
    // state carries exactly one behaviour, so a hook moved to another state fails.
    EXPECT_NE(animator->GetBehaviour<PlayerIdleStateBehaviour>(), nullptr);
    EXPECT_EQ(controller.state(controller.defaultState()).behaviours().size(), 1u)
        << "the idle hook sits on the idle state the animator starts in";

    auto* ik = player.GetComponent<engine::FullBodyBipedIK>();
    ASSERT_NE(ik, nullptr);
    EXPECT_FALSE(ik->enabled()) << "the level start switches the IK rig on";
    // The solver has its bones although the component is disabled. The tests below rely on this
    // when they read effectors and limb ends before any level has started.
    EXPECT_TRUE(ik->solver().hasBones());
    EXPECT_NE(player.GetComponent<IKSwitch>(), nullptr);
    EXPECT_NE(player.GetComponent<PlayerController>(), nullptr);
    EXPECT_NE(Named("Bone.013").GetComponent<engine::SpringBone>(), nullptr);
    EXPECT_TRUE(Named("Bone.013").transform().IsChildOf(player.transform()));
    EXPECT_NE(Named("Body").GetComponent<engine::SkinnedMeshRenderer>(), nullptr)
        << "the body that takes the looks";
    EXPECT_EQ(Named("CharacterLooks").transform().childCount(), 4);
}

// One number from 0 to 3 stands for the same limb in five places: the joint of DragToMove, the
// solver's effector, and the name arrays of the handles, the markers and the targets. Reordering
// one of them alone would tie a handle to another limb. For limb 2 and set 1, the handle is
// kHandleNames[2], its joint and effector are 2, and targetPos[1] must be the child
// kTargetNames[2] of group 1.
TEST_F(GameSceneLayout, HandlesMarkersAndTargetsAgreeOnTheLimbOrder) {
    GameObject& player = Named("Player");
    auto& ik = *player.GetComponent<engine::FullBodyBipedIK>();
    auto& controller = *Named("TargetPoints").GetComponent<TargetPointsController>();
    engine::Transform& groups = controller.transform();
    ASSERT_EQ(groups.childCount(), 4) << "one group a pose set";
    for (int limb = 0; limb < 4; ++limb) {
        SCOPED_TRACE(limb);
        const auto i = static_cast<size_t>(limb);
        GameObject& handle = Named(sv::posing::kHandleNames[i]);
        auto* drag = handle.GetComponent<DragToMove>();
        ASSERT_NE(drag, nullptr);
        EXPECT_NE(handle.GetComponent<engine::PickCollider>(), nullptr);
        EXPECT_EQ(static_cast<int>(drag->jointNode), limb);
        EXPECT_EQ(ik.solver().GetEffector(static_cast<engine::FullBodyBipedEffector>(limb)).target.get(),
                  &handle.transform())
            << "the limb follows its handle from the start";
        // The handle sphere and the body marker ride on the limb's end bone.
        engine::Transform* end =
            ik.solver().GetLimb(static_cast<engine::FullBodyBipedEffector>(limb)).end.get();
        // The end bone is taken from the solver and not looked up by a bone name, so the sphere
        // and the marker are compared with the very bone that the IK moves.
        ASSERT_NE(drag->handleSphere.get(), nullptr);
        EXPECT_EQ(drag->handleSphere->transform().parent(), end);
        GameObject& marker = Named(sv::posing::kBodyMarkerNames[i]);
        EXPECT_EQ(marker.transform().parent(), end);
        EXPECT_NE(marker.GetComponent<SphereOnBody>(), nullptr);
        EXPECT_NE(marker.GetComponent<engine::MeshRenderer>(), nullptr);
        ASSERT_NE(marker.GetComponent<engine::Collider>(), nullptr);
        // Each pose set: a group with this limb's target, which the handle takes its depth from.
        for (int set = 0; set < 4; ++set) {
            // The target names repeat in every group, as they depend on the limb alone. The search
            // therefore starts at the group of this set; a search of the whole scene would return
            // the first group's target each time.
            engine::Transform* target = groups.GetChild(set)->Find(sv::posing::kTargetNames[i]);
            ASSERT_NE(target, nullptr) << "set " << set;
            EXPECT_NE(target->gameObject().GetComponent<TargetPoint>(), nullptr);
            auto* volume = target->gameObject().GetComponent<engine::Collider>();
            ASSERT_NE(volume, nullptr);
            // As a trigger the volume reports overlaps without pushing anything, so a target
            // cannot block what is moved into it.
            EXPECT_TRUE(volume->isTrigger());
            EXPECT_EQ(drag->targetPos[static_cast<size_t>(set)].get(), &target->gameObject())
                << "set " << set;
        }
    }
    for (int set = 0; set < 4; ++set) EXPECT_FALSE(groups.GetChild(set)->gameObject().activeSelf());
}

// These components reach their parts by child index. An object inserted ahead of child 0 would
// break them without any lookup by name failing, so the position in the list is part of the
// contract.
TEST_F(GameSceneLayout, FirstChildrenAreWhatTheComponentsTakeThemFor) {
    // The start button pulses its label, its first child.
    GameObject& start = Named("StartBtn");
    EXPECT_NE(start.GetComponent<StartGame>(), nullptr);
    EXPECT_NE(start.GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(start.transform().GetChild(0)->gameObject().GetComponent<engine::Text>(), nullptr);
    // The reference picture's children are the four pictures, in pose-set order.
    GameObject& picture = *scene.FindByComponentType("ReferenceImg");
    // The child index is the pose-set index, the same one that picks a group under TargetPoints.
    // Four pictures in the wrong order would show one pose and ask for another, which is why each
    // sprite name is compared with its own set.
    ASSERT_EQ(picture.transform().childCount(), 4);
    for (int set = 0; set < 4; ++set) {
        const GameObject& child = picture.transform().GetChild(set)->gameObject();
        ASSERT_NE(child.GetComponent<engine::Image>(), nullptr);
        EXPECT_EQ(child.GetComponent<engine::Image>()->sprite.name,
                  sv::posing::kPoseSets[static_cast<size_t>(set)].name);
    }
    // The guide hand moves its first child, the hand image.
    GameObject& guide = *scene.FindByComponentType("GuideHand");
    EXPECT_NE(guide.transform().GetChild(0)->gameObject().GetComponent<engine::Image>(), nullptr);
    // The count-down shows its seconds on its first child; its parent is the panel that pops; the done
    // button activates it.
    GameObject& countDown = Named("CountDown");
    EXPECT_FALSE(countDown.activeSelf());
    EXPECT_NE(countDown.transform().GetChild(0)->gameObject().GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(countDown.transform().parent()->gameObject().name(), "CountDownPanel");
    // The button holds a direct reference to the count-down, which is inactive until then, so the
    // reference must be set in the scene.
    EXPECT_EQ(Named("DoneBtn").GetComponent<DoneBtn>()->countDown.get(), &countDown);
    // The box is its container's first child: the emptying of the box keeps child 0.
    GameObject& box = Named("Box");
    // Props dropped into the container are added behind the box, so it stays child 0 and the props
    // begin at child 1. The coin test's loop over the pile starts at 1 for the same reason.
    EXPECT_EQ(box.transform().GetSiblingIndex(), 0);
    // The box runs through to the end of the level once it is active, so it has to wait switched
    // off until the unload opens it.
    EXPECT_FALSE(box.activeSelf());
    auto* volume = box.GetComponent<engine::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    // The props must fall through this volume to be counted; a solid collider would hold them up
    // at its surface.
    EXPECT_TRUE(volume->isTrigger());
}

TEST_F(GameSceneLayout, TheCameraRigCarriesOnlyItsJoystickAndTheRidingCameraNothing) {
    GameObject& rig = Named("CameraRig");
    auto* control = rig.GetComponent<CameraControl>();
    ASSERT_NE(control, nullptr);
    // With one child, first and last are the same place, so a hand-over and its return leave the
    // rig unchanged. With two children A and B the rig would come back as B, A, and the next
    // hand-over would carry off B.
    ASSERT_EQ(rig.transform().childCount(), 1) << "the hand-over moves the first child and puts it back last";
    GameObject& joystick = rig.transform().GetChild(0)->gameObject();
    EXPECT_NE(joystick.GetComponent<GameJoystick>(), nullptr);
    EXPECT_NE(joystick.GetComponent<ChangeStickPos>(), nullptr);
    // One on-screen joystick serves ChangeStickPos, Stick and the car's HorizontalMove. All three
    // are compared with the same instance, since a user wired to another one would miss the
    // player's input.
    auto* onScreen = scene.FindObjectOfType<engine::OnScreenJoystick>();
    ASSERT_NE(onScreen, nullptr);
    EXPECT_EQ(joystick.GetComponent<ChangeStickPos>()->joyStick.get(), &onScreen->transform());
    EXPECT_EQ(joystick.GetComponentInChildren<Stick>()->virtualJoystick.get(), onScreen);
    EXPECT_EQ(Named("Car").GetComponent<HorizontalMove>()->joystick.get(), onScreen);
    EXPECT_FALSE(Named("Car").GetComponent<HorizontalMove>()->enabled())
        << "the ride switches the steering on";

    GameObject& riding = Named("PlayingCam");
    EXPECT_EQ(control->playingCam.get(), &riding);
    EXPECT_FALSE(riding.activeSelf());
    EXPECT_EQ(riding.transform().childCount(), 0) << "the carried child must become its first child";
    const GameObject* focus = riding.GetComponent<CameraMovement>()->followTarget.get();
    ASSERT_NE(focus, nullptr);
    // The point hangs directly from the car, beside the elevator and not under it. The camera thus
    // follows the sideways travel, while lowering the elevator does not move the point it follows.
    EXPECT_EQ(focus->transform().parent(), &Named("Car").transform())
        << "the camera follows a point on the car";
    for (const engine::Transform* view :
         {control->startPos.get(), control->dragPos.get(), control->playingPos.get()})
        EXPECT_NE(view, nullptr);
    GameObject* trigger = scene.FindByComponentType("CameraTrigger");
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(trigger->GetComponent<engine::Collider>(), nullptr);
    // The elevator must pass through this volume and be noticed on the way, as its entry is what
    // brings up the drop button. A solid collider could stop it instead.
    EXPECT_TRUE(trigger->GetComponent<engine::Collider>()->isTrigger());
}

// These are the six objects that the drop switches on at the bottom and off again at the rise.
// Built active, they could gather props before the character has been lowered.
TEST_F(GameSceneLayout, TheCatchObjectsWaitSwitchedOffAndGatherUnderThePropHolder) {
    GameObject& propParent = Named("PropParent");
    EXPECT_TRUE(propParent.transform().IsChildOf(Named("Elevator").transform())) << "caught props ride up";
    auto& ik = *Named("Player").GetComponent<engine::FullBodyBipedIK>();
    // first and last name the limbs whose end bones must be the two ends of the shape's row of
    // points, one on the left side and one on the right.
    struct Shape {
        const char* name;
        engine::FullBodyBipedEffector first, last;
    };
    for (const Shape s : {Shape{"DynamicMeshUp", engine::FullBodyBipedEffector::LeftHand,
                                engine::FullBodyBipedEffector::RightHand},
                          Shape{"DynamicMeshDown", engine::FullBodyBipedEffector::LeftFoot,
                                engine::FullBodyBipedEffector::RightFoot}}) {
        SCOPED_TRACE(s.name);
        GameObject& shape = Named(s.name);
        EXPECT_FALSE(shape.activeSelf());
        // The shape sits exactly one level below a root object. Under the car or the elevator it
        // would take on their movement and shift away from the bones it is built from.
        EXPECT_EQ(shape.transform().parent()->parent(), nullptr)
            << "rebuilt at the origin under an unmoved root";
        auto* mesh = shape.GetComponent<DynamicMesh>();
        ASSERT_NE(mesh, nullptr);
        // The size is asserted first because points 0 and 5 are read by index below. The four
        // points between them only have to be set; which bones they are is not checked here.
        ASSERT_EQ(mesh->point.size(), 6u);
        for (const auto& point : mesh->point) EXPECT_TRUE(point);
        EXPECT_EQ(&mesh->point[0]->transform(), ik.solver().GetLimb(s.first).end.get());
        EXPECT_EQ(&mesh->point[5]->transform(), ik.solver().GetLimb(s.last).end.get());
        EXPECT_EQ(mesh->propParent.get(), &propParent);
    }
    for (const char* name : {"SphereHands", "SphereFeet", "SphereLeg1", "SphereLeg2"}) {
        GameObject& sphere = Named(name);
        EXPECT_FALSE(sphere.activeSelf()) << name;
        ASSERT_NE(sphere.GetComponent<engine::Collider>(), nullptr) << name;
        // A trigger notices a prop it overlaps without knocking it away, which a solid sphere on a
        // moving limb would do.
        EXPECT_TRUE(sphere.GetComponent<engine::Collider>()->isTrigger()) << name;
    }
    EXPECT_NE(Named("SphereHands").GetComponent<HandSpherePos>(), nullptr);
}

TEST_F(GameSceneLayout, TheWidgetsHaveWhatTheScenesGivesThem) {
    auto* vibration = Named("VibratorBtn").GetComponent<VibratorBtnUI>();
    ASSERT_NE(vibration, nullptr);
    EXPECT_TRUE(vibration->btn);
    EXPECT_TRUE(vibration->btnImg);
    EXPECT_TRUE(vibration->vibratorOnSprite);
    EXPECT_TRUE(vibration->vibratorOffSprite);
    // Both sprites being set is not enough: with one texture for both, the button would look the
    // same whether vibration is on or off.
    EXPECT_NE(vibration->vibratorOnSprite.texture, vibration->vibratorOffSprite.texture);
    EXPECT_NE(scene.FindObjectOfType<VibratorManager>(), nullptr);
    EXPECT_NE(Named("LevelText").GetComponent<engine::Text>(), nullptr);
    EXPECT_NE(Named("LevelText").GetComponent<LevelText>(), nullptr);
    EXPECT_NE(Named("UpgradePanel").GetComponent<PanelTween>(), nullptr);
}

// The test has two halves. Before Load it checks the references that the scene itself sets; after
// Load it checks what Drop hides and finds on its own when it is created.
TEST_F(GameSceneLayout, TheDropButtonHidesItselfAndTheDropAndCountDownHaveWhatTheSceneGivesThem) {
    GameObject& button = Named("DropBtn");
    EXPECT_TRUE(button.activeSelf()) << "built active, so that its Drop is created at load";
    auto* drop = button.GetComponent<Drop>();
    ASSERT_NE(drop, nullptr);
    EXPECT_GT(drop->dropTime, 0.0f);
    // The limit follows from the timing of the drop. The catch comes on about one second after the
    // bottom is reached, and Rise comes 4 s after the press. A dropTime of 2.5 brings the catch at
    // about 3.5 s and leaves half a second for it; at 3.0 the two would meet.
    EXPECT_LT(drop->dropTime, 3.0f) << "the catch must come before Rise";
    EXPECT_EQ(drop->sphereHands.get(), &Named("SphereHands"));
    EXPECT_EQ(drop->sphereFeet.get(), &Named("SphereFeet"));
    EXPECT_EQ(drop->sphereLeg1.get(), &Named("SphereLeg1"));
    EXPECT_EQ(drop->sphereLeg2.get(), &Named("SphereLeg2"));
    EXPECT_EQ(drop->dynamicMeshUp.get(), &Named("DynamicMeshUp"));
    EXPECT_EQ(drop->dynamicMeshDown.get(), &Named("DynamicMeshDown"));
    auto& ik = *Named("Player").GetComponent<engine::FullBodyBipedIK>();
    using engine::FullBodyBipedEffector;
    // The four bones must be the solver's own limb ends, the same transforms that the handle
    // spheres, the markers and the end points of the catch shapes use.
    EXPECT_EQ(drop->lHand.get(), ik.solver().GetLimb(FullBodyBipedEffector::LeftHand).end.get());
    EXPECT_EQ(drop->rHand.get(), ik.solver().GetLimb(FullBodyBipedEffector::RightHand).end.get());
    EXPECT_EQ(drop->lFoot.get(), ik.solver().GetLimb(FullBodyBipedEffector::LeftFoot).end.get());
    EXPECT_EQ(drop->rFoot.get(), ik.solver().GetLimb(FullBodyBipedEffector::RightFoot).end.get());
    auto* countDown = Named("CountDown").GetComponent<CountDown>();
    ASSERT_NE(countDown, nullptr);
    EXPECT_EQ(countDown->dropBtn.get(), &button);
    EXPECT_EQ(countDown->resultCam.get(), &Named("ResultView").transform());
    EXPECT_EQ(scene.FindByComponentType("DropTrigger"), nullptr) << "the road unloads through the count-down";

    // Creation happens in this call, so the three references checked below cannot be expected any
    // earlier.
    scene.Load();
    EXPECT_FALSE(button.activeSelf()) << "hidden from its creation until ShowDropBtn";
    EXPECT_TRUE(drop->elevator) << "the drop finds what it moves when created";
    EXPECT_TRUE(drop->horizontalMove);
    EXPECT_TRUE(drop->bone013);
}

TEST_F(GameSceneLayout, TheShippedLevelOrderShowsTheFirstDecorAtStartAndTheMusicPlays) {
    scene.Load();
    Run(0.1f);
    const auto* order = Named("LevelOrder").GetComponent<LevelOrder>();
    ASSERT_NE(order, nullptr);
    // The whole list is compared, order included, because the position of a name decides at which
    // level its decor shows.
    EXPECT_EQ(order->levelOrder, (std::vector<std::string>{"DecorBalloons", "DecorToys", "DecorPlants"}))
        << "the order resource ships with the game";
    const engine::Transform& parent = Named("LevelParent").transform();
    // Exactly one child means that the other decors are not built alongside. A new game is at
    // level 1, which shows the first of the three entries.
    ASSERT_EQ(parent.childCount(), 1);
    EXPECT_EQ(parent.GetChild(0)->gameObject().name(), "DecorBalloons");
    EXPECT_TRUE(parent.GetChild(0)->gameObject().activeInHierarchy());
    EXPECT_TRUE(LevelManager::Playing());
    const engine::AudioSource* music = Named("BGMManager").GetComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    // isPlaying alone would also hold for music that stops after one pass, so looping is checked
    // separately.
    EXPECT_TRUE(music->loop());
    EXPECT_NE(Named("SoundBtn").GetComponent<SoundBtnUI>(), nullptr);
}

}  // namespace
}  // namespace game::testing
