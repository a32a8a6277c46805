// Trigger contacts: one enter and one exit per crossing, heard on both sides with the other collider;
// nothing from colliders that are disabled, inactive or destroyed (and no exit when they go); triggers
// that appear over resting bodies see them without waking them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::kFrame;
using testing::Octahedron;
using testing::PhysicsScene;
using testing::TriggerLog;

// --- one crossing, every shape and every kind of mover ---

struct CrossingCase {
    const char* name;
    // Gives the gate at the origin a trigger reaching 0.5 m along x.
    std::function<void(PhysicsScene&, GameObject&)> gate;
    // Gives the mover a collider reaching 0.25 m along x; returns true when it moves by itself.
    std::function<bool(PhysicsScene&, GameObject&)> mover;
};

// The box reaches 0.5 / 2 = 0.25 m along x. The false returned here makes the test loop place it
// frame by frame.
bool KinematicBox(PhysicsScene& s, GameObject& o) {
    s.Box(o, Vector3(0.5f));
    o.AddComponent<Rigidbody>().SetIsKinematic(true);
    return false;
}
// There is no Rigidbody: moving the transform of a plain collider must still be noticed by the
// gate.
bool StaticSphere(PhysicsScene&, GameObject& o) {
    o.AddComponent<SphereCollider>().SetRadius(0.25f);
    return false;
}
// Both sides are triggers in this case, and each must still hear the other.
bool KinematicTriggerSphere(PhysicsScene&, GameObject& o) {
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.SetRadius(0.25f);
    sphere.SetIsTrigger(true);
    o.AddComponent<Rigidbody>().SetIsKinematic(true);
    return false;
}
bool FloatingDynamicBox(PhysicsScene& s, GameObject& o) {
    s.Box(o, Vector3(0.5f));
    auto& body = o.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    // At 60 frames a second 1.2 m/s is 0.02 m a frame, the pace at which the test loop places the
    // other movers. With no gravity and the default drag of 0 the speed holds.
    body.SetVelocity({1.2f, 0, 0});
    return true;
}

void BoxGate(PhysicsScene& s, GameObject& o) {
    s.Box(o, Vector3(1.0f), true);
}
void SphereGate(PhysicsScene&, GameObject& o) {
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetIsTrigger(true);
}
// The height includes the round ends, so the capsule reaches 1.0 / 2 = 0.5 m along x. If the
// radius came on top, it would reach 0.8 m and the enter would come too early.
void CapsuleGate(PhysicsScene&, GameObject& o) {
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetAxis(CapsuleCollider::Axis::X);
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.0f);
    capsule.SetIsTrigger(true);
}
void MeshGate(PhysicsScene&, GameObject& o) {
    auto& mesh = o.AddComponent<MeshCollider>();
    mesh.SetIsTrigger(true);
    mesh.SetMesh(Octahedron(0.5f));
}
// Object at y = -1 plus centre at y = 1 puts the box back on the origin. If the centre were
// ignored, the box would span y from -1.5 to -0.5 and miss the mover, which reaches down to -0.25.
void OffsetBoxGate(PhysicsScene& s, GameObject& o) {  // the box sits 1 m up from its object
    o.transform().SetPosition({0, -1, 0});
    s.Box(o, Vector3(1.0f), true).SetCenter({0, 1, 0});
}

void PrintTo(const CrossingCase& c, std::ostream* os) {
    *os << c.name;
}

class Crossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(Crossing, OneEnterAndOneExitOnBothSidesWithTheOtherCollider) {
    PhysicsScene s;
    s.world.SetGravity({0, 0, 0});
    GameObject& gate = s.Object("Gate", {0, 0, 0});
    gate.SetTag("Box");
    GetParam().gate(s, gate);
    auto& gateLog = gate.AddComponent<TriggerLog>();
    GameObject& mover = s.Object("Mover", {-2, 0, 0});
    mover.SetTag("Prop");
    const bool movesItself = GetParam().mover(s, mover);
    auto& moverLog = mover.AddComponent<TriggerLog>();

    std::vector<float> eventX;  // where the mover was when the gate heard something
    for (int frame = 0; frame < 200; ++frame) {
        // Placed before the frame runs, so that frame's contacts belong to this position. The
        // mover goes from -2 to 1.98 in steps of 0.02 m.
        if (!movesItself) mover.transform().SetPosition({-2.0f + 0.02f * static_cast<float>(frame), 0, 0});
        // Records one position per frame in which something was heard, so the two entries expected
        // below also show that enter and exit came in different frames.
        const size_t heard = gateLog.lines.size();
        s.scene.Frame(kFrame);
        if (gateLog.lines.size() != heard) eventX.push_back(mover.transform().position().x);
    }

    EXPECT_THAT(gateLog.lines, ElementsAre("enter Mover (Prop)", "exit Mover (Prop)"));
    EXPECT_THAT(moverLog.lines, ElementsAre("enter Gate (Box)", "exit Gate (Box)"));
    ASSERT_EQ(eventX.size(), 2u);
    // The gate reaches 0.5 m and the mover 0.25 m, so they meet at a distance of 0.75 m. At 0.02 m
    // a frame the tolerance allows about two frames of delay.
    EXPECT_NEAR(eventX[0], -0.75f, 0.05f);  // the shapes' sizes, not their boxes, decide
    EXPECT_NEAR(eventX[1], 0.75f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Crossing,
    ::testing::Values(CrossingCase{"KinematicBodyThroughBox", BoxGate, KinematicBox},
                      CrossingCase{"StaticColliderMovedThroughSphere", SphereGate, StaticSphere},
                      CrossingCase{"TriggerThroughCapsule", CapsuleGate, KinematicTriggerSphere},
                      CrossingCase{"DynamicBodyThroughMesh", MeshGate, FloatingDynamicBox},
                      CrossingCase{"KinematicBodyThroughOffsetBox", OffsetBoxGate, KinematicBox}),
    [](const auto& info) { return std::string(info.param.name); });

// --- sizes follow the world scale ---

struct ScaleCase {
    const char* name;
    Vector3 parentScale;
    float moverX;  // a small sphere of radius 0.1 parked there
    bool overlaps;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledGate : public ::testing::TestWithParam<ScaleCase> {};

// The gate's half size is 0.5 times the parent's scale without its sign, so 1.5 m for both 3 and
// -3. The sphere at -1.55 reaches to -1.45 and overlaps; at -1.7 it reaches to -1.6 and misses.
// Unscaled, the gate ends at -0.5 and a sphere at -0.7 stops at -0.6.
TEST_P(ScaledGate, ReachesAsFarAsItsScaledSize) {
    PhysicsScene s;
    GameObject& holder = s.Object("Holder", {0, 0, 0});
    holder.transform().SetLocalScale(GetParam().parentScale);
    GameObject& gate = s.Object("Gate", {0, 0, 0}, &holder.transform());
    s.Box(gate, Vector3(1.0f), true);
    auto& log = gate.AddComponent<TriggerLog>();
    GameObject& mover = s.Object("Mover", {GetParam().moverX, 0, 0});
    // Neither side has a Rigidbody, and nothing moves: the overlap is there from the first frame
    // and must be heard once.
    mover.AddComponent<SphereCollider>().SetRadius(0.1f);
    s.Run(0.1f);
    EXPECT_EQ(log.lines.size(), GetParam().overlaps ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledGate,
                         ::testing::Values(ScaleCase{"TripledReachesFurther", {3, 1, 1}, -1.55f, true},
                                           ScaleCase{"TripledStopsAtItsFace", {3, 1, 1}, -1.7f, false},
                                           ScaleCase{"NegativeScaleIsASize", {-3, 1, 1}, -1.55f, true},
                                           ScaleCase{"UnscaledMisses", {1, 1, 1}, -0.7f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- taking colliders out ---

struct GateAndMover {
    // The members below are built in the order they are declared, each from those above it. Moving
    // one up would use a reference that is not bound yet.
    PhysicsScene s;
    GameObject& gate = s.Object("Gate", {0, 0, 0});
    BoxCollider& gateBox = s.Box(gate, Vector3(1.0f), true);
    TriggerLog& gateLog = gate.AddComponent<TriggerLog>();
    GameObject& mover = s.Object("Mover", {-3, 0, 0});
    BoxCollider& moverBox = s.Box(mover, Vector3(0.5f));
    Rigidbody& moverBody = mover.AddComponent<Rigidbody>();
    // No frame has run at this point, so gravity has not yet moved the mover away from y = 0.
    GateAndMover() { moverBody.SetIsKinematic(true); }
    // Runs 21 frames, both ends included. From -3 to 3 that is 0.3 m a frame, while the shapes
    // overlap over 1.5 m of travel, so a crossing cannot be jumped over. A sweep ending at 0
    // leaves the mover inside the gate.
    void Sweep(float from, float to) {
        for (int i = 0; i <= 20; ++i) {
            mover.transform().SetPosition({from + (to - from) * static_cast<float>(i) / 20.0f, 0, 0});
            s.scene.Frame(kFrame);
        }
    }
};

TEST(Triggers, DisabledTriggerHearsNothingAndSeesWhatItIsEnabledOver) {
    GateAndMover t;
    t.gateBox.SetEnabled(false);
    t.Sweep(-3, 3);
    t.Sweep(3, 0);
    EXPECT_THAT(t.gateLog.lines, IsEmpty());

    t.s.Run(1.0f);  // the mover rests inside, asleep
    // The mover has not moved since the last sweep, so the enter has to come from enabling the
    // trigger alone.
    t.gateBox.SetEnabled(true);
    t.s.Run(1.0f);
    EXPECT_THAT(t.gateLog.lines, ElementsAre("enter Mover (Untagged)"));

    t.gateBox.SetEnabled(false);  // taken out while overlapping: no exit
    t.s.Run(0.2f);
    // Taking the trigger out also forgets the contact, so enabling it over the same mover counts
    // as a new enter.
    t.gateBox.SetEnabled(true);
    t.s.Run(0.2f);
    EXPECT_THAT(t.gateLog.lines, ElementsAre("enter Mover (Untagged)", "enter Mover (Untagged)"));
}

TEST(Triggers, DeactivatedObjectLeavesWithoutExitAndComesBackWhenActivated) {
    GateAndMover t;
    t.Sweep(-3, 0);
    const int inWorld = t.s.world.colliderCount();
    t.mover.SetActive(false);
    // The collider leaves the world at once, without waiting for a frame.
    EXPECT_EQ(t.s.world.colliderCount(), inWorld - 1);
    t.Sweep(0, 3);  // moved through the gate while inactive
    t.Sweep(3, 0);
    EXPECT_THAT(t.gateLog.lines, ElementsAre("enter Mover (Untagged)"));

    t.mover.SetActive(true);
    t.s.Run(0.1f);
    EXPECT_THAT(t.gateLog.lines, ElementsAre("enter Mover (Untagged)", "enter Mover (Untagged)"));

    // Destroyed while it overlaps the gate. Frames are run before the count is checked, and the
    // log must still hold its two enters and no exit.
    t.s.scene.Destroy(t.mover);
    t.s.Run(0.1f);
    EXPECT_EQ(t.s.world.colliderCount(), inWorld - 1);
    EXPECT_EQ(t.gateLog.lines.size(), 2u);
}

TEST(Triggers, DisabledReceiverHearsNothingWhileTheOtherSideDoes) {
    GateAndMover t;
    auto& moverLog = t.mover.AddComponent<TriggerLog>();
    // Disables the receiver, not the gate's collider, so the contact itself still happens and the
    // mover's side is told of it.
    t.gateLog.SetEnabled(false);
    t.Sweep(-3, 3);
    EXPECT_THAT(t.gateLog.lines, IsEmpty());
    EXPECT_THAT(moverLog.lines, ElementsAre("enter Gate (Untagged)", "exit Gate (Untagged)"));
}

class SelfDestruct : public Component, public TriggerReceiver {
public:
    void OnTriggerEnter(Collider&) override { scene().Destroy(gameObject()); }
};
class Thrower : public Component, public TriggerReceiver {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("the handler failed"); }
};
class TakeAwayCollider : public Component, public TriggerReceiver {  // what a disposal volume does
public:
    void OnTriggerEnter(Collider& other) override { scene().Destroy(other); }
};

TEST(Triggers, DestroyingItsOwnObjectInsideEnterIsSafe) {
    GateAndMover t;
    // The receivers are added in this order on purpose of the check: the exception from the first
    // must be logged without keeping the second from destroying the object.
    t.mover.AddComponent<Thrower>();
    t.mover.AddComponent<SelfDestruct>();
    t.mover.AddComponent<TriggerLog>();  // a receiver after the one that destroys the object
    // Turns false once the object is gone, which ends the loop below. The plain reference t.mover
    // gives no such sign and must not be used after that.
    Ref<GameObject> mover(t.mover);
    const int inWorld = t.s.world.colliderCount();
    Log::Capture log;
    for (float x = -3.0f; mover && x < 0.0f; x += 0.05f) {
        mover->transform().SetPosition({x, 0, 0});
        t.s.scene.Frame(kFrame);
    }
    EXPECT_FALSE(mover);  // gone at the end of the frame of its enter
    EXPECT_TRUE(log.Contains("the handler failed"));
    EXPECT_EQ(t.s.world.colliderCount(), inWorld - 1);
    t.s.Run(0.5f);
    EXPECT_THAT(t.gateLog.lines, ElementsAre("enter Mover (Untagged)"));
}

TEST(Triggers, ColliderDestroyedByTheOtherSideLeavesItsObject) {
    GateAndMover t;
    t.gate.AddComponent<TakeAwayCollider>();
    // The sweep goes on moving the object after its collider has been taken at the first contact,
    // so leaving the gate's area brings no exit.
    t.Sweep(-3, 3);
    EXPECT_EQ(t.mover.GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(t.s.scene.Find("Mover"), nullptr);
    EXPECT_THAT(t.gateLog.lines, ElementsAre("enter Mover (Untagged)"));
}

// --- limb shapes: a mesh trigger added on every enable, destroyed on every disable ---

class LimbShape : public Component {
protected:
    // Adds a fresh collider on every enable and remembers it, so that OnDisable can take out
    // exactly that one.
    void OnEnable() override {
        auto& collider = gameObject().AddComponent<MeshCollider>();
        collider.SetIsTrigger(true);
        collider.SetMesh(Octahedron(0.6f));
        added_ = collider;
    }
    void OnDisable() override {
        // Not while the object itself goes: the scene frees the object's components with it and would
        // still hold this request afterwards.
        if (added_ && !gameObject().isDestroyed()) scene().Destroy(*added_);
    }

private:
    Ref<MeshCollider> added_;
};

TEST(Triggers, MeshTriggerAddedOnEachEnableCatchesTheRestingPropWithoutWakingIt) {
    PhysicsScene s;
    s.Floor();
    GameObject& prop = s.Object("Prop", {0, 0.1f, 0});
    prop.SetTag("Prop");
    s.Box(prop, Vector3(0.2f));
    auto& propBody = prop.AddComponent<Rigidbody>();
    GameObject& limb = s.Object("Limb", {0, 0.65f, 0});  // its lowest corner pokes into the prop
    // Inactive before LimbShape is added, so there is no mesh trigger yet while the prop settles.
    // At y = 0.65 with radius 0.6 the lowest corner will be at 0.05: inside the prop, whose top is
    // at 0.2, but clear of the floor, which therefore stays out of the log.
    limb.SetActive(false);
    limb.AddComponent<LimbShape>();
    auto& limbLog = limb.AddComponent<TriggerLog>();
    s.Run(3.0f);
    ASSERT_TRUE(propBody.IsSleeping());
    const int inWorld = s.world.colliderCount();

    for (int round = 0; round < 3; ++round) {
        limb.SetActive(true);
        s.Run(0.1f);
        limb.SetActive(false);
        s.Run(0.1f);
    }
    // The first of these two enables adds a collider that is destroyed again before a frame has
    // run. What remains is one collider and one more enter, not two.
    limb.SetActive(true);  // toggled twice within one frame
    limb.SetActive(false);
    limb.SetActive(true);
    s.Run(0.1f);

    // One more than before the rounds: the colliders of earlier enables are gone and the latest is
    // in the world.
    EXPECT_EQ(s.world.colliderCount(), inWorld + 1);
    EXPECT_EQ(limb.GetComponents<MeshCollider>().size(), 1u);
    // Three rounds and the double toggle make four enters. No exits appear, because each disable
    // destroys the collider instead of moving it away.
    EXPECT_EQ(limbLog.lines, std::vector<std::string>(4, "enter Prop (Prop)"));
    EXPECT_TRUE(propBody.IsSleeping());
}

TEST(Triggers, BodiesAtRestInsideATriggerStayInsideAndSleep) {
    PhysicsScene s;
    s.Floor();
    GameObject& area = s.Object("Area", {0, 1, 0});
    s.Box(area, {4, 2, 4}, true);
    auto& log = area.AddComponent<TriggerLog>();
    std::vector<Rigidbody*> props;
    // Three columns 0.3 m apart get two props each, the second 0.9 m above the first, with balls
    // and boxes alternating. They fall and bump into each other inside the area, which spans y
    // from 0 to 2.
    for (int i = 0; i < 6; ++i) {
        GameObject& prop =
            s.Object("Prop", {0.3f * static_cast<float>(i % 3), 0.5f + 0.3f * static_cast<float>(i), 0});
        if (i % 2)
            s.Box(prop, Vector3(0.2f));
        else
            prop.AddComponent<SphereCollider>().SetRadius(0.1f);
        props.push_back(&prop.AddComponent<Rigidbody>());
    }
    s.Run(6.0f);
    // Exactly one enter for each prop, with no repeats and no exits while they tumble and fall
    // asleep.
    EXPECT_EQ(log.lines, std::vector<std::string>(6, "enter Prop (Untagged)"));
    for (const Rigidbody* body : props) EXPECT_TRUE(body->IsSleeping());

    // A catch volume lowered onto the resting props, as the elevator brings the hands down, and
    // raised again: it hears them come and go, and nobody wakes up.
    const Vector3 target = props[0]->transform().position();
    GameObject& hand = s.Object("Hand", target + Vector3(0, 2, 0));
    auto& handSphere = hand.AddComponent<SphereCollider>();
    handSphere.SetRadius(0.12f);
    handSphere.SetIsTrigger(true);
    hand.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& handLog = hand.AddComponent<TriggerLog>();
    for (int i = 0; i <= 60; ++i) {
        hand.transform().SetPosition(target + Vector3(0, 2.0f * static_cast<float>(60 - i) / 60.0f, 0));
        s.scene.Frame(kFrame);
    }
    // The hand may touch several props and also passes through the area's trigger, so the log is
    // searched for a line rather than compared as a whole.
    EXPECT_THAT(handLog.lines, Contains("enter Prop (Untagged)"));
    for (int i = 0; i <= 60; ++i) {
        hand.transform().SetPosition(target + Vector3(0, 2.0f * static_cast<float>(i) / 60.0f, 0));
        s.scene.Frame(kFrame);
    }
    const auto count = [&](const char* line) {
        return std::count(handLog.lines.begin(), handLog.lines.end(), line);
    };
    // How many props the hand reaches depends on how they came to rest, so exits are matched
    // against enters instead of a fixed number.
    EXPECT_EQ(count("exit Prop (Untagged)"), count("enter Prop (Untagged)"));
    for (const Rigidbody* body : props) EXPECT_TRUE(body->IsSleeping());
    // Counts just the props' exits, as the hand itself may add lines to the area's log.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "exit Prop (Untagged)"), 0);
}

}  // namespace
}  // namespace engine
