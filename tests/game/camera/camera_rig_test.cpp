// The camera rig's three moves: the posing move (ShowGuideHand(true) and 3333333333333 at its end),
// the riding move (2222222222222222 at once, the hand-over of the carried child when the turn ends),
// the return with its level-1 branch, MoveCamera values that mean nothing, and a second level's
// hand-over after a full return.
#include "game/camera/camera_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "game/camera/camera_movement.h"
#include "game/core/event_center.h"
#include "game/core/pref_keys.h"

namespace game {
namespace {

using engine::EulerToQuaternion;
using engine::GameObject;
using engine::Log;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

/// Hears ShowGuideHand and writes it to the log, so that its place among the log lines shows.
class GuideHandProbe {
public:
    // Writes to the same log as the camera control, which lets a test compare one list of lines
    // for both content and order.
    void OnShow(bool isShow) { Log::Info("probe: ShowGuideHand({})", isShow); }
};

struct View {
    Vector3 position;
    Vector3 euler;
};
// The views differ from one another in position, and the rig begins at yet another place, so a
// position check tells which move has run.
constexpr View kStart{{0.0f, 2.0f, 10.0f}, {0.0f, 0.0f, 0.0f}};
constexpr View kPosing{{1.0f, 1.5f, 3.0f}, {-20.0f, 30.0f, 0.0f}};
constexpr View kRiding{{5.0f, 4.0f, 6.0f}, {30.0f, 0.0f, 0.0f}};
constexpr Vector3 kRidingCamAt{7.0f, 3.0f, 2.0f};
constexpr Vector3 kCarriedEuler{10.0f, 20.0f, 0.0f};

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Compares rotations and not angles, because different Euler triples can describe one rotation.
void ExpectRotation(const Quaternion& actual, const Vector3& euler, const char* what) {
    EXPECT_TRUE(engine::SameRotation(actual, EulerToQuaternion(euler), 1e-4f)) << what;
}

// Builds a rig with two children, three view objects and a separate riding camera, then loads the
// scene. Tests steer it with MoveCamera broadcasts (0 returns, 1 poses, 2 rides) and step time
// with Run.
class CameraRig : public ::testing::Test {
protected:
    CameraRig() {
        // The event table belongs to the scene's game state, so that state has to exist before the
        // probe registers.
        GameState::Of(scene);
        EventCenter::AddListener(MyEventType::ShowGuideHand, CallBack<bool>(&probe, &GuideHandProbe::OnShow));
        ViewObject("StartPos", kStart, control.startPos);
        ViewObject("DragPos", kPosing, control.dragPos);
        ViewObject("PlayingPos", kRiding, control.playingPos);
        // Away from the start view on purpose: the creation test can then tell that the rig was
        // moved there.
        rig.transform().SetPosition(Vector3(-4.0f, 0.0f, 0.0f));
        // The order of the two SetParent calls matters. The carried object becomes child 0 and the
        // lens child 1, and the riding move hands over child 0.
        carried.transform().SetParent(&rig.transform(), false);
        carried.transform().SetLocalEulerAngles(kCarriedEuler);
        lens.transform().SetParent(&rig.transform(), false);
        ridingCam.transform().SetPosition(kRidingCamAt);
        ridingCam.AddComponent<CameraMovement>();
        // Off from the start, so that finding it active later shows that the hand-over switched it
        // on.
        ridingCam.SetActive(false);
        control.playingCam = &ridingCam;
        // Loading comes after the view fields and the riding camera are set, since the control
        // takes the start view and the child's angles by the time the constructor ends.
        scene.Load();
    }
    // Shuts the scene down while the probe and the other members are still alive; members are
    // destroyed after this body.
    ~CameraRig() override { scene.Shutdown(); }

    void ViewObject(const char* name, const View& view, engine::Ref<Transform>& field) {
        GameObject& object = scene.CreateObject(name);
        object.transform().SetPositionAndRotation(view.position, EulerToQuaternion(view.euler));
        field = &object.transform();
    }
    // Rounds to the nearest frame count: 0.9 s gives 54 frames and kFrame gives one. Without the
    // added 0.5 a quotient just under 54 would be cut to 53.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) scene.Frame(kFrame);
    }
    // Tests that skip this run at level 1, where the return takes its short branch.
    void SetLevel(int32_t level) { Write(engine::Settings::Of(scene), PrefKeys::NowLevel, level); }
    // Runs 36 frames, enough to finish the hand-over, which comes after 0.4 s and by 0.6 s.
    // Callers can count on the child being under the riding camera afterwards.
    void Ride() {
        EventCenter::Broadcast(MyEventType::MoveCamera, 2);
        Run(0.6f);
    }

    // Declared first because the initialisers below run in declaration order and each service or
    // object is made in this scene. It is also destroyed last, after the references into it.
    engine::Scene scene;
    engine::TweenService& tweens = scene.AddService<engine::TweenService>(scene);
    engine::Settings& settings =
        scene.AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>());
    GuideHandProbe probe;
    GameObject& rig = scene.CreateObject("CameraRig");
    CameraControl& control = rig.AddComponent<CameraControl>();
    GameObject& carried = scene.CreateObject("Carried");
    GameObject& lens = scene.CreateObject("Lens");
    GameObject& ridingCam = scene.CreateObject("PlayingCam");
};

TEST_F(CameraRig, CreationTakesTheStartViewAndTheCarriedChildsRotation) {
    ExpectNear(rig.transform().position(), kStart.position, "rig");
    ExpectRotation(rig.transform().rotation(), kStart.euler, "rig");
    ExpectNear(control.joyStickRotate, kCarriedEuler, "joyStickRotate");
}

TEST_F(CameraRig, PosingMoveShowsTheGuideHandWhenItArrives) {
    Log::Capture log;
    EventCenter::Broadcast(MyEventType::MoveCamera, 1);
    Run(0.9f);
    // At 0.9 s the move is still under way, so neither the probe's line nor the control's has been
    // written. The two distances below show that the rig has left the start and not yet arrived.
    EXPECT_TRUE(log.lines().empty());
    const Vector3 halfWay = rig.transform().position();
    EXPECT_GT(glm::distance(halfWay, kStart.position), 0.1f);
    EXPECT_GT(glm::distance(halfWay, kPosing.position), 0.001f);

    Run(0.2f);
    ExpectNear(rig.transform().position(), kPosing.position, "rig");
    ExpectRotation(rig.transform().rotation(), kPosing.euler, "rig");
    // The whole list is compared, which fixes the order as well: the broadcast comes before the
    // control's own line.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"probe: ShowGuideHand(true)", "3333333333333"}));
    EXPECT_EQ(carried.transform().parent(), &rig.transform());
}

TEST_F(CameraRig, RidingMoveLogsAtOnceAndHandsTheCarriedChildOverWhenTheTurnEnds) {
    // Switched off beforehand so that the active check after the turn proves the hand-over turned
    // the child on.
    carried.SetActive(false);
    Log::Capture log;
    EventCenter::Broadcast(MyEventType::MoveCamera, 2);
    // No frame has run since the broadcast, so the line must come from inside the handler.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"2222222222222222"});

    Run(0.4f);
    EXPECT_EQ(carried.transform().parent(), &rig.transform());
    EXPECT_FALSE(ridingCam.activeSelf());

    Run(0.2f);
    ExpectNear(rig.transform().position(), kRiding.position, "rig");
    ExpectRotation(rig.transform().rotation(), kRiding.euler, "rig");
    EXPECT_EQ(carried.transform().parent(), &ridingCam.transform());
    EXPECT_EQ(ridingCam.transform().GetChild(0), &carried.transform());
    EXPECT_TRUE(ridingCam.activeSelf());
    EXPECT_TRUE(carried.activeSelf());
    ExpectRotation(carried.transform().rotation(), control.joyStickRotate, "carried child");
    ExpectNear(ridingCam.transform().position(), kRidingCamAt, "riding camera at its start");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"2222222222222222"});
    EXPECT_EQ(lens.transform().parent(), &rig.transform()) << "only the first child goes";
}

TEST_F(CameraRig, ReturnAtLevelOneStopsAtTheRidingCamera) {
    Ride();
    // Moved off its start and away from the riding view (5, 4, 6), so the final rig position can
    // only match by following the riding camera.
    ridingCam.transform().SetPosition(Vector3(9.0f, 3.0f, 2.0f));  // it followed the car
    Log::Capture log;
    EventCenter::Broadcast(MyEventType::MoveCamera, 0);
    // No level was stored, and the return reads it as 1. The second line marks the branch that
    // leaves the child under the riding camera and starts no way back.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"当前关卡：1", "88888"}));
    EXPECT_FALSE(ridingCam.activeSelf());
    Run(1.2f);
    ExpectNear(rig.transform().position(), Vector3(9.0f, 3.0f, 2.0f), "rig stays at the riding camera");
    EXPECT_EQ(carried.transform().parent(), &ridingCam.transform());
}

TEST_F(CameraRig, FullReturnBringsTheCarriedChildBackAndMovesToTheStartView) {
    Ride();
    ridingCam.transform().SetPosition(Vector3(9.0f, 3.0f, 2.0f));
    // Turned away from its first angles, so the later rotation check shows that joyStickRotate was
    // put back.
    carried.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    SetLevel(2);
    Log::Capture log;
    EventCenter::Broadcast(MyEventType::MoveCamera, 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"当前关卡：2"});
    // Checked before a frame runs: the rig first jumps to the riding camera's place and starts its
    // move to the start view from there.
    ExpectNear(rig.transform().position(), Vector3(9.0f, 3.0f, 2.0f), "rig at the riding camera at once");
    EXPECT_FALSE(ridingCam.activeSelf());
    EXPECT_FALSE(carried.activeSelf());
    EXPECT_EQ(carried.transform().parent(), &rig.transform());
    // Back at index 0, ahead of the lens. Appended at the end instead, it would leave the lens
    // first and the next ride would hand over the wrong child.
    EXPECT_EQ(rig.transform().GetChild(0), &carried.transform());
    ExpectRotation(carried.transform().rotation(), control.joyStickRotate, "carried child");

    Run(1.1f);
    ExpectNear(rig.transform().position(), kStart.position, "rig");
    ExpectRotation(rig.transform().rotation(), kStart.euler, "rig");
}

TEST_F(CameraRig, NextLevelHandsOverTheSameChild) {
    Ride();
    // Level 2 is needed for the full return; at level 1 the child would stay with the riding
    // camera and nothing would be left to hand over again.
    SetLevel(2);
    EventCenter::Broadcast(MyEventType::MoveCamera, 0);
    Run(1.1f);
    EventCenter::Broadcast(MyEventType::MoveCamera, 1);
    Run(1.1f);
    Ride();
    EXPECT_EQ(ridingCam.transform().GetChild(0), &carried.transform());
    EXPECT_EQ(lens.transform().parent(), &rig.transform());
    EXPECT_TRUE(carried.activeSelf());
}

// Takes the values on either side of the valid orders 0 to 2. The 1.5 s run is longer than the
// waits the other tests give a move, so a late effect would show too.
class MeaninglessOrder : public CameraRig, public ::testing::WithParamInterface<int> {};

TEST_P(MeaninglessOrder, ChangesNothingAndWritesNothing) {
    Log::Capture log;
    EventCenter::Broadcast(MyEventType::MoveCamera, GetParam());
    Run(1.5f);
    EXPECT_TRUE(log.lines().empty());
    ExpectNear(rig.transform().position(), kStart.position, "rig");
    ExpectRotation(rig.transform().rotation(), kStart.euler, "rig");
    EXPECT_EQ(carried.transform().parent(), &rig.transform());
    EXPECT_FALSE(ridingCam.activeSelf());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(CameraRig, MeaninglessOrder, ::testing::Values(3, -1));

TEST_F(CameraRig, DestroyedRigListensNoMore) {
    // Half a second in, the posing move is still running, so the tween count below shows that
    // destroying the rig also ends its tween.
    EventCenter::Broadcast(MyEventType::MoveCamera, 1);
    Run(0.5f);
    scene.Destroy(rig);
    Run(kFrame);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    Log::Capture log;
    // Order 2 logs inside its handler when a rig listens, so an empty log here is proof that the
    // registration is gone.
    EventCenter::Broadcast(MyEventType::MoveCamera, 2);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace game
