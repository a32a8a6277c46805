// Target markers and body markers: the group of the level's pose set, the level told to the limb
// handles before the first frame, the colour and the buzz of a body marker in its own target, and the
// grow and shrink of the body markers.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/pref_keys.h"
#include "game/posing/sphere_on_body.h"
#include "game/posing/target_point.h"
#include "game/posing/target_points_controller.h"
#include "game/services/vibrator_manager.h"
#include "tests/game/posing/aids_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Material;
using engine::Vector3;
using engine::Vector4;
using testing::kFrame;

// The four colours differ in value so that a test can tell who painted a marker: `kGreen` and
// `kWhite` are set on the targets, `kRest` on the body markers. `kPainted` is given to no
// component, so finding it unchanged means that nobody wrote to the renderer.
const Material kGreen(Vector4(0.1f, 0.9f, 0.2f, 1.0f));
const Material kWhite(Vector4(1.0f));                   // the target's "leaving" colour
const Material kRest(Vector4(0.9f, 0.9f, 0.9f, 1.0f));  // the body marker's own white
const Material kPainted(Vector4(0.2f, 0.2f, 0.8f, 1.0f));

// The position in this array is the `limb` index used throughout. Targets carry the bare name and
// body markers the name plus "Sphere", as in "LH" and "LHSphere".
constexpr std::array<const char*, 4> kLimbs{"LH", "RH", "LF", "RF"};

// Where target marker `limb` of pose set `set` stands: apart from every other, 1 m from the bodies.
Vector3 TargetPlace(int set, int limb) {
    // Neighbours stand 2 units apart, while a target (radius 0.3) and an unscaled body marker
    // (radius 0.1) touch only within 0.4 units of each other's centre. A marker placed at one
    // target therefore never touches a second one.
    return Vector3(static_cast<float>(limb) * 2.0f, static_cast<float>(set) * 2.0f, 0.0f);
}
Vector3 BodyRest(int limb) {
    // Shares the x of its limb's target but lies 5 units away along z, well beyond the 0.4 units
    // of contact, so moving a marker back here ends any contact with a target.
    return Vector3(static_cast<float>(limb) * 2.0f, 0.0f, 5.0f);
}

// Builds the full set in its constructor, before `Load()`, so a test can still add objects, store
// a level or register a listener ahead of the components' start.
class MarkersTest : public testing::AidsFixture {
protected:
    MarkersTest() {
        controllerObject = &Object("TargetPoints");
        for (int set = 0; set < 4; ++set) {
            GameObject& group = Object("PoseSet" + std::to_string(set), {}, &controllerObject->transform());
            // Groups start inactive, so `Shown()` reads "0000" until a show is broadcast. The
            // expected strings of the tests count on that.
            group.SetActive(false);
            groups.push_back(&group);
            for (int limb = 0; limb < 4; ++limb)
                AddTarget(kLimbs[static_cast<size_t>(limb)], TargetPlace(set, limb), group);
        }
        controllerObject->AddComponent<TargetPointsController>();
        // The body markers stay outside the groups, so hiding a group leaves them active and their
        // state can still be read.
        for (int limb = 0; limb < 4; ++limb)
            bodies.push_back(
                &AddBody(std::string(kLimbs[static_cast<size_t>(limb)]) + "Sphere", BodyRest(limb)));
    }

    TargetPoint& AddTarget(const std::string& name, const Vector3& at, GameObject& group) {
        GameObject& target = Object(name, at, &group.transform());
        auto& volume = target.AddComponent<engine::SphereCollider>();
        volume.SetRadius(0.3f);
        // As a trigger the target reports a body marker's entry and exit without pushing it away.
        volume.SetIsTrigger(true);
        auto& point = target.AddComponent<TargetPoint>();
        // These are the colours a target gives to the body marker that enters or leaves it, not
        // colours of its own.
        point.green = kGreen;
        point.white = kWhite;
        return point;
    }
    GameObject& AddBody(const std::string& name, const Vector3& at) {
        GameObject& body = Object(name, at);
        body.AddComponent<engine::MeshRenderer>();
        body.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
        // Kinematic, so the marker stays where a test puts it instead of falling or being pushed.
        body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        // `SphereOnBody` paints this colour on enable and on each show. It differs from the
        // target's `kWhite`, which keeps a reset distinguishable from a leave.
        body.AddComponent<SphereOnBody>().whiteMat = kRest;
        return body;
    }
    /// Moves `body` to `at` and lets the physics see it.
    void MoveTo(GameObject& body, const Vector3& at) {
        body.transform().SetPosition(at);
        Run(2 * kFrame);
    }
    [[nodiscard]] static const Material& MaterialOf(const GameObject& body) {
        // The body must have a mesh renderer, since the result is dereferenced unchecked.
        // `AddBody` provides one; the marker built by hand in the renderer-less test must not be
        // passed here.
        return body.GetComponent<engine::MeshRenderer>()->material;
    }
    /// Which groups are active, as "0100".
    [[nodiscard]] std::string Shown() const {
        std::string shown;
        // Character k stands for pose set k, counted from 0, and the flag read is the group's own
        // one, whatever its parent's state.
        for (const GameObject* group : groups) shown += group->activeSelf() ? '1' : '0';
        return shown;
    }
    /// Vibration requests so far (each writes one line, whether the switch is on or off).
    [[nodiscard]] int Buzzes() const {
        // The capture collects lines for the whole test, so this is a running total. A test that
        // checks a single step takes the count before it and compares the difference.
        int count = 0;
        for (const std::string& line : log.lines())
            if (line.starts_with("[VibratorManager]:")) ++count;
        return count;
    }

    GameObject* controllerObject = nullptr;
    // Indexed by pose set, as `bodies` is by limb. The scene owns the objects; these are plain
    // pointers that must not be followed once a test has destroyed what they point to.
    std::vector<GameObject*> groups;
    std::vector<GameObject*> bodies;
};

// --- the target group of a level ---

struct GroupCase {
    int level;
    const char* shown;
};
// GoogleTest finds this overload through the namespace of its argument and uses it to describe the
// case in its output, instead of dumping the bytes of the struct.
void PrintTo(const GroupCase& c, std::ostream* out) {
    *out << "level " << c.level;
}

// The fixture already derives from `::testing::Test`, so just the parameter interface is added.
// The leading colons matter: inside namespace `game`, plain `testing` means `game::testing`.
class TargetGroupOfLevel : public MarkersTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(TargetGroupOfLevel, ShowsTheGroupOfThePoseSetOnly) {
    scene.Load();
    Run(kFrame);
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, GetParam().level);
    EXPECT_EQ(Shown(), GetParam().shown);
}

// The expected strings follow the C++ remainder of level by 4: 1, 2 and 3 select the first three
// groups and 0 the last, so 5 wraps to the first. A negative level keeps its sign: -1 % 4 is -1
// and matches no group, while -4 % 4 is 0 and shows the last.
INSTANTIATE_TEST_SUITE_P(Levels, TargetGroupOfLevel,
                         ::testing::Values(GroupCase{1, "1000"}, GroupCase{2, "0100"}, GroupCase{3, "0010"},
                                           GroupCase{4, "0001"}, GroupCase{5, "1000"}, GroupCase{0, "0001"},
                                           GroupCase{-1, "0000"}, GroupCase{-3, "0000"},
                                           GroupCase{-4, "0001"}));

TEST_F(MarkersTest, HideTakesEveryGroupAwayAtOnce) {
    scene.Load();
    Run(kFrame);
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, 2);
    // 7 % 4 is 3, the third group, which joins the second one shown by level 2. Two groups are
    // thus up when the hide comes.
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, 7);  // groups are only ever added by a show
    ASSERT_EQ(Shown(), "0110");
    EventCenter::Broadcast(MyEventType::HideTargetPoints);
    EXPECT_EQ(Shown(), "0000");
}

TEST_F(MarkersTest, AFifthChildIsNoGroup) {
    // Added after the four groups, so it is the last child, and before `Load()`, so the controller
    // meets it when it starts.
    GameObject& extra = Object("Label", {}, &controllerObject->transform());
    extra.SetActive(false);
    scene.Load();
    Run(kFrame);
    EXPECT_TRUE(log.Contains("5 children, only the first 4 are pose sets"));
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, 1);
    EventCenter::Broadcast(MyEventType::HideTargetPoints);
    // It began inactive, so finding it active here would mean that the show had reached past the
    // fourth child.
    EXPECT_FALSE(extra.activeSelf());
    EXPECT_EQ(Shown(), "0000");
}

// --- the level told to the handles ---

class HandleListener {
public:
    // Keeps each level heard, so one comparison of the vector checks both the value and the number
    // of broadcasts.
    void OnMove(int level) { levels.push_back(level); }
    std::vector<int> levels;
};

// With no key stored the handles hear level 1. A stored 6 arrives as 6, not wrapped to a pose set
// as the target groups do.
struct StoredLevelCase {
    int stored;  // 0: no key
    int told;
};
void PrintTo(const StoredLevelCase& c, std::ostream* out) {
    *out << "stored " << c.stored;
}

class LevelToldToHandles : public MarkersTest, public ::testing::WithParamInterface<StoredLevelCase> {};

TEST_P(LevelToldToHandles, OnceBeforeTheFirstFrameWithTheLevelStoredThen) {
    if (GetParam().stored != 0) Write(store, PrefKeys::NowLevel, GetParam().stored);
    HandleListener handles;
    // Registered before `Load()`, so that a broadcast made too early would be caught as well.
    EventCenter::AddListener(MyEventType::MoveDragColliderPosition,
                             CallBack<int>(&handles, &HandleListener::OnMove));
    scene.Load();
    EXPECT_TRUE(handles.levels.empty()) << "not at creation";
    Run(kFrame);
    Write(store, PrefKeys::NowLevel, 9);  // a later level changes nothing: once per run
    Run(1.0f);
    // A second broadcast during the 60 frames after the store changed would add a 9 and fail this
    // comparison.
    EXPECT_EQ(handles.levels, std::vector<int>{GetParam().told});
    // `handles` is a local and is gone before `TearDown` runs, so it has to leave the event center
    // here. An equal callback, built anew from the same object and method, is enough to find the
    // registration.
    EventCenter::RemoveListener(MyEventType::MoveDragColliderPosition,
                                CallBack<int>(&handles, &HandleListener::OnMove));
}

INSTANTIATE_TEST_SUITE_P(Stored, LevelToldToHandles,
                         ::testing::Values(StoredLevelCase{0, 1}, StoredLevelCase{6, 6}));

// --- colours and buzzes ---

TEST_F(MarkersTest, GreenInsideItsOwnTargetWhiteOnLeavingOneBuzzAtEachChange) {
    scene.Load();
    Run(kFrame);
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, 1);
    for (int limb = 0; limb < 4; ++limb) {
        GameObject& body = *bodies[static_cast<size_t>(limb)];
        // Earlier limbs have already buzzed, so the count starts at 0, 2, 4 and 6 for the four
        // limbs.
        const int before = Buzzes();
        // 0.1 units off centre is well within contact, and so is the same distance on the other
        // side. The second move crosses the target without leaving it and must not buzz.
        MoveTo(body, TargetPlace(0, limb) + Vector3(0.1f, 0.0f, 0.0f));
        EXPECT_EQ(MaterialOf(body), kGreen) << body.name();
        EXPECT_EQ(Buzzes(), before + 1) << body.name();
        MoveTo(body, TargetPlace(0, limb) - Vector3(0.1f, 0.0f, 0.0f));  // still inside
        EXPECT_EQ(Buzzes(), before + 1) << body.name();
        MoveTo(body, BodyRest(limb));
        // `kWhite`, not `kRest`: the colour on leaving comes from the target, not from the
        // marker's own reset.
        EXPECT_EQ(MaterialOf(body), kWhite) << body.name();
        EXPECT_EQ(Buzzes(), before + 2) << body.name();
    }
    // Four limbs with one entry and one exit each make 8 requests, all of them logged with the
    // switch off.
    EXPECT_EQ(log.Count("[VibratorManager]:VibratorEnable==False"), 8)
        << "no manager here: the switch is off";
}

TEST_F(MarkersTest, AMarkerAlreadyInItsTargetWhenTheStartPressShowsItTurnsGreenAtOnce) {
    // A pose that keeps the left hand where it is: its body marker (shrunk away, as between levels)
    // sits inside its target marker when the start press shows both, in the frame's input step.
    bodies[0]->transform().SetPosition(TargetPlace(0, 0));
    bodies[0]->transform().SetLocalScale(Vector3(0.0f));
    bool pressed = false;
    // The hook runs in the frame's input step and clears `pressed` first, so the press happens
    // once however many frames follow. It holds `pressed` by reference, so frames may run only
    // while this test body does.
    scene.AddPhaseHook(engine::FramePhase::Input, "start press", [&] {
        if (!pressed) return;
        pressed = false;
        EventCenter::Broadcast(MyEventType::ShowTargetPoints, 1);
        // Showing the body markers also paints them `kRest`. The green expected after this same
        // frame therefore needs the contact to be handled after that reset.
        EventCenter::Broadcast(MyEventType::ShowBodySpheres, 1);
    });
    scene.Load();
    Run(kFrame);
    pressed = true;
    Run(kFrame);
    EXPECT_EQ(MaterialOf(*bodies[0]), kGreen);
    EXPECT_EQ(Buzzes(), 1);
    Run(0.7f);  // grown in place: no further contact change
    EXPECT_EQ(MaterialOf(*bodies[0]), kGreen);
    EXPECT_EQ(Buzzes(), 1);
}

struct StrangerCase {
    const char* target;  // a target marker's name
    const char* body;    // what enters it
};
void PrintTo(const StrangerCase& c, std::ostream* out) {
    *out << "'" << c.body << "' in '" << c.target << "'";
}

class StrangerInTarget : public MarkersTest, public ::testing::WithParamInterface<StrangerCase> {};

// The extra group is never deactivated, so its target works without a show broadcast, and at z =
// -10 it is clear of the pose sets at z = 0.
TEST_P(StrangerInTarget, NeverReacts) {
    GameObject& group = Object("Extra", {0.0f, 0.0f, -10.0f});
    AddTarget(GetParam().target, {0.0f, 0.0f, -10.0f}, group);
    GameObject& stranger = AddBody(GetParam().body, {0.0f, 0.0f, -13.0f});
    scene.Load();
    Run(kFrame);
    // Painted after loading, because enabling a marker turns it `kRest` and would wipe the paint.
    stranger.GetComponent<engine::MeshRenderer>()->material = kPainted;
    MoveTo(stranger, {0.0f, 0.0f, -10.0f});
    // The exit is tried too: a wrong match on entry would buzz and paint green, one on leaving
    // would buzz and paint `kWhite`.
    MoveTo(stranger, {0.0f, 0.0f, -13.0f});
    EXPECT_EQ(MaterialOf(stranger), kPainted);
    EXPECT_EQ(Buzzes(), 0);
}

// Matching needs a known limb name and the body name that belongs to it. "lh" with "lhSphere" fits
// the naming pattern but differs in case from a limb, and the two empty names are equal but name
// no limb.
INSTANTIATE_TEST_SUITE_P(Cases, StrangerInTarget,
                         ::testing::Values(StrangerCase{"RH", "LHSphere"},  // another limb
                                           StrangerCase{"LF", "RFSphere"},
                                           StrangerCase{"Head", "LHSphere"},  // a name of no limb
                                           StrangerCase{"", ""},              // nameless on both sides
                                           StrangerCase{"lh", "lhSphere"}, StrangerCase{"LH", "Prop"}));

TEST_F(MarkersTest, AMarkerWithoutARendererStillBuzzes) {
    GameObject& group = Object("Extra", {0.0f, 0.0f, -10.0f});
    AddTarget("RF", {0.0f, 0.0f, -10.0f}, group);
    // Built by hand because `AddBody` would add a renderer. It shares its name with the regular
    // right foot marker, which rests far away and takes no part.
    GameObject& bare = Object("RFSphere", {0.0f, 0.0f, -13.0f});
    bare.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    bare.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    scene.Load();
    MoveTo(bare, {0.0f, 0.0f, -10.0f});
    EXPECT_TRUE(log.Contains("'RFSphere' has no mesh renderer to colour"));
    // The missing renderer costs the colour and a log line, but the contact is still handled
    // through to its buzz.
    EXPECT_EQ(Buzzes(), 1);
}

// --- the body markers ---

TEST_F(MarkersTest, HideThenShowBringsTheMarkersBackToTheirSizeAndWhite) {
    scene.Load();
    Run(kFrame);
    for (GameObject* body : bodies) EXPECT_EQ(MaterialOf(*body), kRest) << "white from the first enable";
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, 1);
    EventCenter::Broadcast(MyEventType::ShowBodySpheres, 1);
    Run(0.7f);
    for (GameObject* body : bodies) EXPECT_FLOAT_EQ(body->transform().localScale().x, 0.18f);
    MoveTo(*bodies[0], TargetPlace(0, 0));  // left hand posed: green
    // An assertion, because the later checks that the colour survives the hide and is reset by the
    // show mean nothing unless the marker is green here.
    ASSERT_EQ(MaterialOf(*bodies[0]), kGreen);

    EventCenter::Broadcast(MyEventType::HideBodySpheres);
    Run(0.3f);
    // Sampled 0.3 s into the shrink: a size strictly between 0 and 0.18 shows that the marker
    // shrinks over time instead of vanishing at once.
    const float halfway = bodies[1]->transform().localScale().x;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 0.18f);
    Run(0.4f);
    for (GameObject* body : bodies) {
        EXPECT_EQ(body->transform().localScale(), Vector3(0.0f)) << body->name();
        EXPECT_TRUE(body->activeSelf()) << "shrunk, not hidden";
    }
    EXPECT_EQ(MaterialOf(*bodies[0]), kGreen) << "the colour stays until the next show";

    EventCenter::Broadcast(MyEventType::ShowBodySpheres, 2);
    // Checked before another frame runs, so the white must come from the broadcast itself, while
    // the growth needs the 0.7 s that follow.
    for (GameObject* body : bodies) EXPECT_EQ(MaterialOf(*body), kRest) << body->name();
    Run(0.7f);
    for (GameObject* body : bodies) EXPECT_EQ(body->transform().localScale(), Vector3(0.18f)) << body->name();
}

TEST_F(MarkersTest, EveryEnableMakesAMarkerWhite) {
    scene.Load();
    bodies[2]->GetComponent<engine::MeshRenderer>()->material = kPainted;
    // No frame runs between the two switches or before the check, so the repaint has to happen
    // within the enabling itself.
    bodies[2]->SetActive(false);
    bodies[2]->SetActive(true);
    EXPECT_EQ(MaterialOf(*bodies[2]), kRest);
}

TEST_F(MarkersTest, DestroyedMarkersHearNothingMore) {
    scene.Load();
    Run(kFrame);
    EventCenter::Broadcast(MyEventType::ShowBodySpheres, 1);
    // Stops partway through the grow, so that the destroy meets tweens still running on the
    // markers.
    Run(0.2f);
    for (GameObject* body : bodies) scene.Destroy(*body);
    scene.Destroy(*controllerObject);
    Run(kFrame);
    EXPECT_EQ(tweens.ActiveCount(), 0) << "their grow stopped with them";
    // A registration left behind would call into a destroyed component or start new grow tweens.
    // The tween count, still 0 after all four broadcasts, rules out the latter.
    EventCenter::Broadcast(MyEventType::ShowBodySpheres, 1);
    EventCenter::Broadcast(MyEventType::HideBodySpheres);
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, 1);
    EventCenter::Broadcast(MyEventType::HideTargetPoints);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_FALSE(log.Contains("error"));
}

}  // namespace
}  // namespace game
