// The limb handles: dragging at the camera distance, the release onto the handle sphere and the limb's
// effector, the done-button requests, the pose-set depth and the reset; the midpoint helper and the
// collider that lays its parent flat.
#include "game/posing/drag_to_move.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/pick_collider.h"
#include "game/posing/circle_collider.h"
#include "game/posing/hand_sphere_pos.h"
#include "tests/game/posing/posing_fixture.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using testing::EventJournal;
using testing::PosingScene;
using JointNode = DragToMove::JointNode;

constexpr Vector3 kHandleAt{1.0f, 0.5f, 2.0f};  // 8 in front of the camera
// Differs from the handle's own place on all three axes, so a snap that missed one of them would
// show.
constexpr Vector3 kSphereAt{1.5f, 1.0f, 1.5f};
// Four different depths, so the z the handle ends at tells which pose set it was taken from.
constexpr std::array<float, 4> kPoseSetZ{-1.0f, -2.0f, -3.0f, -4.0f};

// One handle with its pick collider, handle sphere and the four pose-set targets; every effector of
// the rig starts on a target the scene set.
class Handle : public PosingScene {
protected:
    Handle() {
        engine::GameObject& object = scene.CreateObject("LHandle");
        object.transform().SetPosition(kHandleAt);
        collider = &object.AddComponent<engine::PickCollider>();
        collider->radius = 0.3f;
        handle = &object.AddComponent<DragToMove>();
        engine::GameObject& sphere = scene.CreateObject("LHSphere");
        // The sphere is where a released handle jumps to, so from the first release on, a press
        // has to aim here and no longer at kHandleAt.
        sphere.transform().SetPosition(kSphereAt);
        handle->handleSphere = sphere;
        for (size_t i = 0; i < kPoseSetZ.size(); ++i) {
            engine::GameObject& target = scene.CreateObject("Pose" + std::to_string(i));
            // The x and y of 5 are far from the handle's, so a handle that copied more than the
            // depth would be caught.
            target.transform().SetPosition({5.0f, 5.0f, kPoseSetZ[i]});
            handle->targetPos[i] = target;
        }
        sceneTarget = &scene.CreateObject("SceneTarget").transform();
        // All four effectors share one known target before the scene loads; one that points
        // elsewhere afterwards was changed by the handle.
        for (int limb = 0; limb < 4; ++limb) Effector(limb).target = sceneTarget;
    }

    // Returns the live effector, so that the constructor can set its target and tests can read it.
    // The limb is cast without a range check, so callers keep to 0 to 3.
    engine::IKEffector& Effector(int limb) {
        return ik->solver().GetEffector(static_cast<engine::FullBodyBipedEffector>(limb));
    }
    [[nodiscard]] Vector3 Position() const { return handle->transform().position(); }
    void LoadAndStart() {
        scene.Load();
        scene.Frame(kDt);
    }
    // Aims at the place where the handle is drawn now, so it still hits after a drag, a snap or a
    // change of depth. The frame that follows lets the press be handled.
    void PressHandle() {
        input->InjectPointerDown(ScreenOf(Position()));
        scene.Frame(kDt);
    }
    // The position is in screen coordinates, the same that WorldToScreenPoint gives, which lets a
    // test compare the two directly.
    void MovePointer(Vector2 to) {
        input->InjectPointerMove(to);
        scene.Frame(kDt);
    }
    void Release() {
        input->InjectPointerUp();
        scene.Frame(kDt);
    }

    EventJournal journal;
    engine::PickCollider* collider = nullptr;
    DragToMove* handle = nullptr;
    engine::Transform* sceneTarget = nullptr;
};

TEST_F(Handle, StaysUnderOneFingerAtItsPressDistanceAndHoldsStillUnderTwo) {
    LoadAndStart();
    PressHandle();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ShowGuideHand:false"}));

    MovePointer({100.0f, 900.0f});
    // Projecting the handle back must give the pointer's own x and y; the z of the result is the
    // depth in front of the camera.
    const Vector3 onScreen = camera->WorldToScreenPoint(Position());
    EXPECT_NEAR(onScreen.x, 100.0f, 1e-2f);
    EXPECT_NEAR(onScreen.y, 900.0f, 1e-2f);
    EXPECT_NEAR(onScreen.z, 8.0f, 1e-4f) << "the distance from the camera at the press is kept";

    const Vector3 before = Position();
    // Two moves are made with two touches, so neither the change of touch count nor a later step
    // may shift the handle.
    input->InjectTouchCount(2);
    MovePointer({400.0f, 200.0f});
    MovePointer({420.0f, 250.0f});
    EXPECT_EQ(Position(), before) << "two fingers on the screen: no move";

    // The pointer was never lifted, so the same drag goes on: with one finger left, the next move
    // brings the handle under the pointer again.
    input->InjectTouchCount(1);
    MovePointer({400.0f, 200.0f});
    EXPECT_NEAR(glm::distance(Vector2(camera->WorldToScreenPoint(Position())), Vector2(400.0f, 200.0f)), 0.0f,
                1e-2f);
}

struct ReleaseCase {
    const char* name;
    // A plain integer, cast to JointNode in the test, so that 4 and -1, which stand for no limb,
    // can be tried as well.
    int32_t jointNode;
    int pulledLimb;  // -1: none
    bool drag;       // drag before the release, or press and release only
};

// GoogleTest calls this to print a failing case, which then shows its name instead of raw bytes.
void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class HandleRelease : public Handle, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(HandleRelease, SnapsToTheHandleSphereAndPointsOnlyItsLimbAtTheHandle) {
    const ReleaseCase& c = GetParam();
    handle->jointNode = static_cast<JointNode>(c.jointNode);
    LoadAndStart();
    PressHandle();
    // Without the drag the release follows straight on the press; it must snap the handle and set
    // the limb all the same.
    if (c.drag) MovePointer({50.0f, 1100.0f});
    Release();

    EXPECT_EQ(Position(), kSphereAt);
    EXPECT_EQ(handle->_pos, kSphereAt);
    for (int limb = 0; limb < 4; ++limb) {
        SCOPED_TRACE(limb);
        // Checks the other limbs too: they must keep the scene's target. With pulledLimb at -1 no
        // limb matches, so all four are expected unchanged.
        const engine::Transform* expected = limb == c.pulledLimb ? &handle->transform() : sceneTarget;
        EXPECT_EQ(Effector(limb).target.get(), expected);
    }
}

// Nodes 0 to 3 pull the effector of the same number. For 4 and -1 the handle still snaps to the
// sphere, but no effector changes.
INSTANTIATE_TEST_SUITE_P(JointNodes, HandleRelease,
                         ::testing::Values(ReleaseCase{"LeftHand", 0, 0, true},
                                           ReleaseCase{"RightHand", 1, 1, true},
                                           ReleaseCase{"LeftFoot", 2, 2, false},
                                           ReleaseCase{"RightFoot", 3, 3, true},
                                           ReleaseCase{"FourIsNoLimb", 4, -1, true},
                                           ReleaseCase{"MinusOneIsNoLimb", -1, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RequestCase {
    const char* name;
    std::optional<float> cancelAt;  // seconds after the first press: DragToMove(false)
    // An empty list means that the button must never be asked for.
    std::vector<double> expected;   // seconds after the first press at which ShowDoneButton comes
};

void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class DoneRequests : public Handle, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(DoneRequests, EveryPressAsksForTheDoneButtonThreeSecondsLaterUntilCancelled) {
    const RequestCase& c = GetParam();
    LoadAndStart();
    const double start = Now();
    std::vector<double> asked;
    // The hook runs as each entry is written, so it catches the time of the request itself and not
    // the time at which the test looks.
    journal.then = [&](const std::string& entry) {
        if (entry == "ShowDoneButton") asked.push_back(Now() - start);
    };
    for (int press = 0; press < 3; ++press) {
        // A press and its release use one frame each, so two frames are taken off the wait. The
        // presses then come at 0, 0.5 and 1 s, and their requests are due at 3, 3.5 and 4 s.
        if (press > 0) Run(0.5f - 2 * kDt);
        PressHandle();
        Release();  // back onto the sphere, which stays in reach
    }
    EXPECT_EQ(journal.Count("ShowGuideHand:false"), 3);
    if (c.cancelAt) {
        // The cancel time counts from the first press, so the time already used by the presses is
        // taken off.
        Run(*c.cancelAt - static_cast<float>(Now() - start));
        EventCenter::Broadcast(MyEventType::DragToMove, false);
    }
    // Runs on to 6 s, well past the last request due at 4 s, so that a late or surplus one is
    // counted too.
    Run(6.0f - static_cast<float>(Now() - start));

    ASSERT_EQ(asked.size(), c.expected.size());
    for (size_t i = 0; i < asked.size(); ++i) EXPECT_NEAR(asked[i], c.expected[i], 1.5 * kDt) << i;
}

// The three presses are the same each time and only the cancel differs. At 2 s it stops all three
// requests; at 3.2 s the first has already come and the other two are stopped together.
INSTANTIATE_TEST_SUITE_P(
    Presses, DoneRequests,
    ::testing::Values(RequestCase{"ThreePressesThreeRequests", std::nullopt, {3.0, 3.5, 4.0}},
                      RequestCase{"CancelledBeforeAny", 2.0f, {}},
                      RequestCase{"CancelledAfterTheFirst", 3.2f, {3.0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Handle, ASwitchedOffHandleTakesNoPressUntilSwitchedOnAgain) {
    struct Case {
        MyEventType off;
        MyEventType on;
    };
    LoadAndStart();
    // Either event can switch the handle off and either can switch it on, so the last two pairs
    // cross them: what one turned off, the other must turn on.
    for (const Case& c : {Case{MyEventType::OpenCircleCollider2D, MyEventType::OpenCircleCollider2D},
                          Case{MyEventType::DragToMove, MyEventType::OpenCircleCollider2D},
                          Case{MyEventType::OpenCircleCollider2D, MyEventType::DragToMove}}) {
        SCOPED_TRACE(std::string(ToString(c.off)) + " off, " + std::string(ToString(c.on)) + " on");
        EventCenter::Broadcast(c.off, false);
        // Throws away the entry of the switching broadcast itself, so that the journal shows only
        // what the press causes.
        journal.Take();
        const Vector3 before = Position();
        PressHandle();
        MovePointer({60.0f, 60.0f});
        Release();
        EXPECT_EQ(journal.Take(), std::vector<std::string>{});
        EXPECT_EQ(Position(), before);
        // The handle staying put is not enough: a request already waiting would bring up the done
        // button seconds later.
        EXPECT_FALSE(handle->IsInvoking("ShowDoneBtn"));

        EventCenter::Broadcast(c.on, true);
        journal.Take();
        PressHandle();
        Release();
        EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ShowGuideHand:false"}));
        EventCenter::Broadcast(MyEventType::DragToMove, true);  // cancel the request, keep it pickable
    }
}

TEST_F(Handle, TakesThePoseSetDepthOfTheLevelAtItsCreationXAndY) {
    struct Case {
        int level;
        int poseSet;  // -1: the handle does not move
    };
    // The sets repeat every four levels: 5 gives the first again, and 0 and -4 give the fourth.
    // The table agrees with a C++ remainder by 4, which is negative for -1 and -3, so no set
    // matches and the handle stays.
    const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}, {0, 3}, {-1, -1}, {-3, -1}, {-4, 3}};
    LoadAndStart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The handle is put elsewhere before each level, so that the result shows x and y coming
        // from its creation place and not from where it stood.
        const Vector3 elsewhere{-2.0f, -1.0f, 0.5f};
        handle->transform().SetPosition(elsewhere);
        EventCenter::Broadcast(MyEventType::MoveDragColliderPosition, c.level);
        const Vector3 expected =
            c.poseSet < 0 ? elsewhere : Vector3(kHandleAt.x, kHandleAt.y, kPoseSetZ[c.poseSet]);
        EXPECT_EQ(Position(), expected);
    }
}

TEST_F(Handle, ResetGoesBackToTheCreationPositionExactlyDepthIncluded) {
    LoadAndStart();
    // Level 3 moves the handle to a depth of -3, so the reset has to bring back z = 2 as well as x
    // and y.
    EventCenter::Broadcast(MyEventType::MoveDragColliderPosition, 3);
    PressHandle();
    MovePointer({300.0f, 300.0f});
    Release();
    // Makes sure that the handle really is somewhere else; otherwise the reset could pass by doing
    // nothing.
    ASSERT_NE(Position(), kHandleAt);
    EventCenter::Broadcast(MyEventType::ResetDragPosition);
    EXPECT_EQ(Position(), kHandleAt);
    // The remembered place must have survived the depth change, the drag and the snap, or a second
    // reset would go wrong.
    EXPECT_EQ(handle->initialPos, kHandleAt);
}

TEST_F(Handle, ADestroyedHandleLeavesTheEventTable) {
    LoadAndStart();
    // The handle pointer is dead after this, so Position and PressHandle must not be used in the
    // rest of the test.
    scene.Destroy(handle->gameObject());
    scene.Frame(kDt);
    engine::Log::Capture log;
    // Together with the two broadcasts below, this sends each of the four events that the handle
    // answers to in the tests above. A listener left in the table would be called on a destroyed
    // object.
    for (MyEventType type : {MyEventType::DragToMove, MyEventType::OpenCircleCollider2D})
        EventCenter::Broadcast(type, false);
    EventCenter::Broadcast(MyEventType::MoveDragColliderPosition, 1);
    EventCenter::Broadcast(MyEventType::ResetDragPosition);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(journal.Count("ResetDragPosition"), 1) << "only the journal still listens";
}

// --- HandSpherePos ---

TEST(HandSpherePos, GetBetweenPointGoesThePercentOfTheWay) {
    struct Case {
        const char* name;
        Vector3 start;
        Vector3 end;
        float percent;
        Vector3 expected;
    };
    // With equal ends there is no direction to go in, and a result that is not a number would fail
    // the comparison. The percent is not limited to 1: from 0 to 2 at 1.5 gives 3.
    const Case cases[] = {
        {"start equal to end", {1, 2, 3}, {1, 2, 3}, 0.5f, {1, 2, 3}},
        {"closer than 0.00001", {1, 2, 3}, {1, 2, 3.000005f}, 1.0f, {1, 2, 3}},
        {"midpoint", {-1, 0, 2}, {3, 4, -2}, 0.5f, {1, 2, 0}},
        {"percent 0 is start", {-1, 0, 2}, {3, 4, -2}, 0.0f, {-1, 0, 2}},
        {"percent 1 is end", {-1, 0, 2}, {3, 4, -2}, 1.0f, {3, 4, -2}},
        {"a quarter", {0, 0, 0}, {0, 8, 0}, 0.25f, {0, 2, 0}},
        {"beyond the end", {0, 0, 0}, {2, 0, 0}, 1.5f, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 result = HandSpherePos::GetBetweenPoint(c.start, c.end, c.percent);
        EXPECT_NEAR(glm::distance(result, c.expected), 0.0f, 1e-5f);
    }
}

TEST(HandSpherePos, PlacesItsObjectMidwayEachTimeItIsEnabled) {
    engine::Scene scene;
    engine::GameObject& left = scene.CreateObject("LH");
    left.transform().SetPosition({-1, 1, 0});
    engine::GameObject& right = scene.CreateObject("RH");
    right.transform().SetPosition({3, 1, 2});
    engine::GameObject& between = scene.CreateObject("Between");
    auto& pos = between.AddComponent<HandSpherePos>();
    pos.lPos = left;
    pos.rPos = right;
    scene.Load();
    // Half-way between (-1, 1, 0) and (3, 1, 2) is (1, 1, 1). The object has it right after
    // loading, before any frame has run.
    EXPECT_NEAR(glm::distance(between.transform().position(), Vector3(1, 1, 1)), 0.0f, 1e-6f);

    right.transform().SetPosition({1, 5, 0});
    scene.Frame(0.1f);
    EXPECT_NEAR(glm::distance(between.transform().position(), Vector3(1, 1, 1)), 0.0f, 1e-6f)
        << "only an enable places it";
    // Switching off and on again enables the component anew; it now takes the moved end, and (-1,
    // 1, 0) with (1, 5, 0) gives (0, 3, 0).
    between.SetActive(false);
    between.SetActive(true);
    EXPECT_NEAR(glm::distance(between.transform().position(), Vector3(0, 3, 0)), 0.0f, 1e-6f);
}

// --- CircleCollider ---

class FlatCollider : public PosingScene {};

TEST_F(FlatCollider, AReleaseLaysTheParentFlatInTwoTenthsOfASecond) {
    engine::GameObject& parent = scene.CreateObject("Shape");
    // The start is a turn of 30 degrees about y and the end one of -90 about x, so the parent
    // cannot look flat before it has moved.
    parent.transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    engine::GameObject& child = scene.CreateObject("Disc", &parent.transform());
    child.AddComponent<engine::PickCollider>().radius = 0.5f;
    // The component sits on the child, which takes the press, while the rotation it changes is the
    // parent's.
    child.AddComponent<CircleCollider>();
    scene.Load();
    scene.Frame(kDt);
    const engine::Quaternion tilted = parent.transform().localRotation();
    const engine::Quaternion flat = engine::EulerToQuaternion({-90.0f, 0.0f, 0.0f});

    input->InjectPointerDown(ScreenOf(child.transform().position()));
    // Holds the press longer than the 0.2 s that the turn takes, so a turn begun by the press
    // would be seen complete here.
    Run(0.3f);
    EXPECT_TRUE(engine::SameRotation(parent.transform().localRotation(), tilted))
        << "a press alone does nothing";

    input->InjectPointerUp();
    // Half-way through the turn the parent must match neither the start nor the end, which rules
    // out a jump in either frame.
    Run(0.1f);
    EXPECT_FALSE(engine::SameRotation(parent.transform().localRotation(), flat, 1e-3f)) << "under way";
    EXPECT_FALSE(engine::SameRotation(parent.transform().localRotation(), tilted, 1e-3f));
    // Makes 0.22 s since the release, just past the end of the turn.
    Run(0.12f);
    EXPECT_TRUE(engine::SameRotation(parent.transform().localRotation(), flat));
}

}  // namespace
}  // namespace game
