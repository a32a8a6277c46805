// Rigid bodies: dynamic ones fall, come to rest and sleep, writing their transforms under whatever
// parent they have; kinematic ones follow their transforms through re-parenting and moving parents;
// switching kinematic and gravity at run time; fixed steps independent of the frame rate; bad settings
// refused with a message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine {
namespace {

using testing::kFrame;
using testing::Octahedron;
using testing::PhysicsScene;

// Where Bullet has the top of whatever lies under (x, z): a ray straight down from high up.
float TopAt(const PhysicsWorld& world, float x, float z) {
    RaycastHit hit;
    // The ray starts at y = 10 and is 20 m long, so it reaches y = -10. A miss gives minus
    // infinity, which no height in these tests is near, so an empty column fails the check instead
    // of passing for a floor at 0.
    if (!world.Raycast({x, 10, z}, {0, -1, 0}, 20.0f, &hit)) return -std::numeric_limits<float>::infinity();
    return hit.point.y;
}

// --- falling and resting ---

struct RestCase {
    const char* name;
    std::function<void(PhysicsScene&, GameObject&)> shape;  // each shape rests with its centre 0.1 m up
    // Added to the 0.1 m at which the shape's centre rests: the raised box hangs 0.3 m below its
    // object, so that object ends at y = 0.4.
    float objectAbove;  // where the object's origin rests above the shape's centre
    bool underParent;   // dropped as the child of a moved, turned parent
};

// googletest finds this by argument type and prints the case's name in failures; without it the
// parameter would be shown as raw bytes.
void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

void SmallBox(PhysicsScene& s, GameObject& o) {
    s.Box(o, Vector3(0.2f));
}
void Ball(PhysicsScene&, GameObject& o) {
    o.AddComponent<SphereCollider>().SetRadius(0.1f);
}
void LyingCapsule(PhysicsScene&, GameObject& o) {
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetAxis(CapsuleCollider::Axis::Z);
    capsule.SetRadius(0.1f);
    capsule.SetHeight(0.5f);
}
void RaisedBox(PhysicsScene& s, GameObject& o) {  // the box lies 0.3 m below its object
    s.Box(o, Vector3(0.2f)).SetCenter({0, -0.3f, 0});
}

class Resting : public ::testing::TestWithParam<RestCase> {};

// One body for every shape: the drop is checked once on the way down and once at rest, and the
// resting height is checked both in the transform and through a ray into the physics world.
TEST_P(Resting, FallsOntoTheFloorAndSleeps) {
    PhysicsScene s;
    s.Floor();
    GameObject& parent = s.Object("Parent", {1.5f, 0.7f, -0.5f});
    // The turn and the offset make the child's local pose differ from its world pose, so a body
    // that wrote its world position as a local one would end somewhere else.
    parent.transform().SetEulerAngles({0, 30, 0});
    const Vector3 start{1.0f, 1.5f, 0.5f};
    // The start is a world position with or without the parent, which lets both variants share the
    // expected numbers below.
    GameObject& prop = s.Object("Prop", start, GetParam().underParent ? &parent.transform() : nullptr);
    GetParam().shape(s, prop);
    auto& body = prop.AddComponent<Rigidbody>();

    // Under Earth gravity 0.3 s of free fall is about 0.44 m, well past the 0.2 m asked for and
    // well short of the floor.
    s.Run(0.3f);
    EXPECT_LT(prop.transform().position().y, start.y - 0.2f);  // on its way down
    EXPECT_FALSE(body.IsSleeping());
    // Long enough to land, settle and then lie still until the body goes to sleep.
    s.Run(4.0f);

    EXPECT_TRUE(body.IsSleeping());
    const Vector3 rest = prop.transform().position();
    EXPECT_NEAR(rest.y, 0.1f + GetParam().objectAbove, 0.01f);
    EXPECT_NEAR(rest.x, start.x, 0.05f);
    EXPECT_NEAR(rest.z, start.z, 0.05f);
    // Each shape is 0.2 m tall where it lies, so its top is at 0.2 whatever the object's own
    // height; for the raised box the object is at 0.4 and the box still spans 0 to 0.2.
    EXPECT_NEAR(TopAt(s.world, rest.x, rest.z), 0.2f, 0.01f);  // Bullet's body is where the transform says
    EXPECT_EQ(prop.transform().parent(), GetParam().underParent ? &parent.transform() : nullptr);
    // Compared exactly: writing the child's pose must go into the child's local transform and
    // never move the parent.
    EXPECT_EQ(parent.transform().position(), Vector3(1.5f, 0.7f, -0.5f));
}

// The last argument turns a case into the test's name, which googletest limits to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, Resting,
                         ::testing::Values(RestCase{"Box", SmallBox, 0.0f, false},
                                           RestCase{"Ball", Ball, 0.0f, false},
                                           RestCase{"Capsule", LyingCapsule, 0.0f, false},
                                           RestCase{"BoxWithOffsetCentre", RaisedBox, 0.3f, false},
                                           RestCase{"BoxUnderTurnedParent", SmallBox, 0.0f, true},
                                           RestCase{"BallUnderTurnedParent", Ball, 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, ConvexMeshBodyLandsOnItsHull) {
    PhysicsScene s;
    s.Floor();
    GameObject& prop = s.Object("Prop", {0, 1, 0});
    auto& hull = prop.AddComponent<MeshCollider>();
    // Only positions are given and no triangles, since a convex hull needs nothing but its points.
    auto cube = std::make_shared<Mesh>();
    // The three low bits of i choose the signs of x, y and z: i = 5 is binary 101 and gives (0.15,
    // -0.15, 0.15).
    for (int i = 0; i < 8; ++i)
        cube->positions.push_back({i & 1 ? 0.15f : -0.15f, i & 2 ? 0.15f : -0.15f, i & 4 ? 0.15f : -0.15f});
    hull.SetMesh(cube);
    prop.AddComponent<Rigidbody>();
    s.Run(4.0f);
    // Half of the 0.3 m edge, with twice the tolerance the box and the ball get.
    EXPECT_NEAR(prop.transform().position().y, 0.15f, 0.02f);
}

// --- switching at run time ---

TEST(Rigidbody, KinematicBodyMadeDynamicFalls) {
    PhysicsScene s;
    s.Floor();
    GameObject& prop = s.Object("Prop", {0, 2, 0});
    s.Box(prop, Vector3(0.2f));
    auto& body = prop.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    s.Run(1.0f);
    // Exact on purpose: a kinematic body takes its pose from the transform, so a second of frames
    // must not write even a rounded value back.
    EXPECT_EQ(prop.transform().position(), Vector3(0, 2, 0));

    // The same component goes on as a dynamic body; from 2 m it has 3 s to land with its centre
    // half an edge, 0.1 m, above the floor.
    body.SetIsKinematic(false);
    s.Run(3.0f);
    EXPECT_NEAR(prop.transform().position().y, 0.1f, 0.01f);
}

TEST(Rigidbody, DestroyingAPropTakesItsBodyAndDestroyingItsColliderLeavesTheBodyFalling) {
    PhysicsScene s;
    s.Floor();
    // Read from the world instead of written as a number, so the expectations below count only
    // what the prop adds.
    const int floorOnly = s.world.bodyCount();
    struct Case {
        const char* name;
        bool wholeObject;
        int bodiesLeft;  // beyond the floor's
    } cases[] = {{"the whole prop", true, 0}, {"only its collider", false, 1}};
    // Both cases run in one scene, so each has to leave the world with nothing but the floor in
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& prop = s.Object("Prop", {0, 2, 0});
        Collider& box = s.Box(prop, Vector3(0.2f));
        prop.AddComponent<Rigidbody>();
        // Gives the world a few steps with the prop in it before anything is taken away.
        s.Run(0.1f);
        if (c.wholeObject)
            s.scene.Destroy(prop);
        else
            s.scene.Destroy(box);
        s.Run(1.0f);
        // A body belongs to its Rigidbody and not to its collider: with the collider gone there is
        // still one beyond the floor's, with the object gone there is none.
        EXPECT_EQ(s.world.bodyCount(), floorOnly + c.bodiesLeft);
        if (!c.wholeObject) {
            EXPECT_LT(prop.transform().position().y, 0.0f) << "no collider: it falls through the floor";
            // The shapeless body would go on falling and be counted by a case added after this
            // one.
            s.scene.Destroy(prop);
            s.Run(kFrame);
        }
    }
}

TEST(Rigidbody, WithoutGravityItFloatsAndWithGravityItFallsAgain) {
    PhysicsScene s;
    s.Floor();
    GameObject& prop = s.Object("Prop", {0, 2, 0});
    s.Box(prop, Vector3(0.2f));
    auto& body = prop.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    s.Run(1.0f);
    // The tolerance is far below what even a few steps of gravity would add, so this also catches
    // gravity switched off late.
    EXPECT_NEAR(prop.transform().position().y, 2.0f, 1e-4f);

    // By now the body has not moved for a second. Turning gravity on has to set it going again;
    // one left at rest would still be at 2 m after the next 3 s.
    body.SetUseGravity(true);
    s.Run(3.0f);
    EXPECT_NEAR(prop.transform().position().y, 0.1f, 0.01f);
}

// There is no floor here, so nothing but the switch can be what stops the fall.
TEST(Rigidbody, FallingBodyMadeKinematicStopsWhereItIs) {
    PhysicsScene s;
    GameObject& prop = s.Object("Prop", {0, 2, 0});
    s.Box(prop, Vector3(0.2f));
    auto& body = prop.AddComponent<Rigidbody>();
    s.Run(0.3f);
    body.SetIsKinematic(true);
    // Read after the switch, so the comparison starts from whatever pose the switch itself left;
    // from then on no frame may change it.
    const Vector3 caught = prop.transform().position();
    s.Run(1.0f);
    EXPECT_EQ(prop.transform().position(), caught);
}

// --- following transforms ---

TEST(Rigidbody, ReparentedKinematicBodyKeepsItsPlaceThenRidesWithItsParent) {
    PhysicsScene s;
    s.Floor();
    GameObject& holder = s.Object("PropParent", {5, 1, -1});
    // The turn and the scale of 2 make the prop's local pose and size differ from its world ones
    // once it hangs here, which is what the re-parenting has to make up for.
    holder.transform().SetEulerAngles({0, 90, 0});
    holder.transform().SetLocalScale(Vector3(2.0f));
    GameObject& prop = s.Object("Prop", {2, 1, 0});
    s.Box(prop, Vector3(0.4f));
    auto& body = prop.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    s.Run(0.1f);

    // Keeps the world pose. The box is 0.4 m high around y = 1, so its top stays at 1.2; had it
    // taken on the holder's scale of 2, the top would be at 1.4.
    prop.transform().SetParent(&holder.transform(), true);
    s.Run(0.1f);
    EXPECT_NEAR(TopAt(s.world, 2, 0), 1.2f, 1e-3f);

    holder.transform().SetPosition({6, 0.5f, -1});  // the holder carries the prop 1 m along x, 0.5 m down
    // One frame is enough: a kinematic body is put where its transform is, without travelling
    // there.
    s.Run(kFrame);
    EXPECT_NEAR(TopAt(s.world, 3, 0), 0.7f, 1e-3f);
    EXPECT_NEAR(TopAt(s.world, 2, 0), 0.0f, 1e-3f);  // only the floor is left there

    holder.transform().SetEulerAngles({0, 180, 0});  // a quarter turn swings it round the holder
    s.Run(kFrame);
    const Vector3 swung = prop.transform().position();  // (-3, 0, 1) from the holder turned to (1, 0, 3)
    // The holder stands at (6, 0.5, -1), and adding (1, 0, 3) puts the prop at (7, 0.5, 2). Its
    // top is again 0.2 m above its centre, at 0.7.
    EXPECT_NEAR(swung.x, 7.0f, 1e-3f);
    EXPECT_NEAR(swung.z, 2.0f, 1e-3f);
    EXPECT_NEAR(TopAt(s.world, swung.x, swung.z), 0.7f, 1e-3f);
}

TEST(Rigidbody, RestingBodyGoesWhereGameCodeMovesItsParent) {
    PhysicsScene s;
    s.Floor();
    GameObject& container = s.Object("BoxContainer", {0, 0, 0});
    GameObject& prop = s.Object("Prop", {0, 0.5f, 0}, &container.transform());
    s.Box(prop, Vector3(0.2f));
    auto& body = prop.AddComponent<Rigidbody>();
    s.Run(3.0f);
    // The rest depends on this: a sleeping body is not being moved by the simulation, so the
    // parent's move has to be noticed from the transform alone.
    ASSERT_TRUE(body.IsSleeping());

    container.transform().SetPosition({-2, 0, 0});
    s.Run(kFrame);
    EXPECT_NEAR(TopAt(s.world, -2, 0), 0.2f, 0.01f);
    EXPECT_NEAR(TopAt(s.world, 0, 0), 0.0f, 1e-3f);
    // The prop moved only through its parent. Had the body written its old world position back,
    // the local x would now be 2.
    EXPECT_NEAR(prop.transform().localPosition().x, 0.0f, 0.01f);
}

TEST(Rigidbody, FallDoesNotDependOnTheFrameRate) {
    // Each drop gets a scene of its own, so no contact or clock remainder passes from one frame
    // rate to the next.
    auto dropFor = [](float seconds, float dt) {
        PhysicsScene s;
        s.Floor();
        GameObject& prop = s.Object("Prop", {0, 1, 0});
        // Tilted, so the box strikes with a corner and tumbles; small differences in the stepping
        // would then grow into a different position.
        prop.transform().SetEulerAngles({20, 0, 35});
        s.Box(prop, Vector3(0.2f));
        prop.AddComponent<Rigidbody>();
        s.Run(seconds, dt);
        return prop.transform().position();
    };
    // 0.6 s is 36, 18 or 12 frames at the three rates. Under Earth gravity that is longer than the
    // 1 m drop takes, so the impact is covered too, and the results must match to the bit.
    const Vector3 atSixty = dropFor(0.6f, 1.0f / 60.0f);
    EXPECT_EQ(dropFor(0.6f, 1.0f / 30.0f), atSixty);
    EXPECT_EQ(dropFor(0.6f, 1.0f / 20.0f), atSixty);
}

TEST(Rigidbody, TimeScaleZeroStopsThePhysics) {
    PhysicsScene s;
    GameObject& prop = s.Object("Prop", {0, 2, 0});
    s.Box(prop, Vector3(0.2f));
    prop.AddComponent<Rigidbody>();
    s.scene.time().SetTimeScale(0.0f);
    s.Run(1.0f);
    EXPECT_EQ(prop.transform().position(), Vector3(0, 2, 0));
    s.scene.time().SetTimeScale(1.0f);
    // Half a second of free fall under Earth gravity is about 1.2 m, which takes the box from 2 m
    // to below 1 m once time runs again.
    s.Run(0.5f);
    EXPECT_LT(prop.transform().position().y, 1.0f);
}

// Uses a bare Scene because PhysicsScene adds its world before loading, the opposite of the order
// tested here.
TEST(Rigidbody, WorldAddedAfterLoadTakesTheCollidersAlreadyEnabled) {
    Scene scene;
    scene.Load();
    GameObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    // The floor's collider was enabled with no world to report to, so the new world has to look
    // for it in the scene.
    PhysicsWorld& world = scene.AddService<PhysicsWorld>(scene);
    EXPECT_EQ(world.colliderCount(), 1);
    EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
}

// --- queries ---

TEST(Raycast, HitsTheNearestSolidAndSkipsTriggersUnlessAsked) {
    PhysicsScene s;
    s.Floor();
    GameObject& volume = s.Object("Volume", {0, 2, 0});
    s.Box(volume, Vector3(1.0f), true);
    RaycastHit hit;
    // The direction is not of unit length: a distance of 5 and not 5/3 shows that it is normalised
    // first and that distances are in metres. The trigger, 2.5 m down the ray, is passed over.
    ASSERT_TRUE(s.world.Raycast({0, 5, 0}, {0, -3, 0}, 10.0f, &hit));
    EXPECT_EQ(hit.collider->name(), "Floor");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_TRUE(s.world.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, &hit, true));
    EXPECT_EQ(hit.collider->name(), "Volume");
    // A 4 m ray from y = 5 ends at y = 1, above the floor, having crossed only the trigger.
    EXPECT_FALSE(s.world.Raycast({0, 5, 0}, {0, -1, 0}, 4.0f));
    // A zero direction points nowhere and is answered as a miss.
    EXPECT_FALSE(s.world.Raycast({0, 5, 0}, {0, 0, 0}, 10.0f));
}

// --- bad settings ---

struct BadSetting {
    const char* name;
    std::function<void(PhysicsScene&, GameObject&)> apply;
    // A part of the expected message, so a case can leave out what it does not want to fix.
    const char* message;
    // True when the setting still has its old value or, for the mesh, when there is still a
    // collider to hit.
    std::function<bool(PhysicsScene&, GameObject&)> kept;
};

void PrintTo(const BadSetting& c, std::ostream* os) {
    *os << c.name;
}

const BadSetting kBadSettings[] = {
    {"NegativeMass", [](PhysicsScene&, GameObject& o) { o.GetComponent<Rigidbody>()->SetMass(-1.0f); },
     "mass -1 is not a positive number; keeping 2",
     [](PhysicsScene&, GameObject& o) { return o.GetComponent<Rigidbody>()->mass() == 2.0f; }},
    {"NanMass",
     [](PhysicsScene&, GameObject& o) {
         // NaN fails every ordered comparison, so a plain test for zero or less would let it
         // through. The expected text leaves the number out, as its printed form depends on the
         // library.
         o.GetComponent<Rigidbody>()->SetMass(std::numeric_limits<float>::quiet_NaN());
     },
     "is not a positive number; keeping 2",
     [](PhysicsScene&, GameObject& o) { return o.GetComponent<Rigidbody>()->mass() == 2.0f; }},
    {"DragAboveOne", [](PhysicsScene&, GameObject& o) { o.GetComponent<Rigidbody>()->SetDrag(3.0f); },
     "drag 3 is outside 0 to 1",
     [](PhysicsScene&, GameObject& o) { return o.GetComponent<Rigidbody>()->drag() == 0.0f; }},
    {"InfiniteBoxSize",
     [](PhysicsScene&, GameObject& o) {
         o.GetComponent<BoxCollider>()->SetSize({1, std::numeric_limits<float>::infinity(), 1});
     },
     "size is not a finite vector; keeping the old one",
     [](PhysicsScene&, GameObject& o) { return o.GetComponent<BoxCollider>()->size() == Vector3(0.2f); }},
    {"NegativeRadius",
     [](PhysicsScene&, GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(-1.0f); },
     "radius -1 is not a length; keeping 0.5",
     [](PhysicsScene&, GameObject& o) { return o.GetComponent<SphereCollider>()->radius() == 0.5f; }},
    {"MeshWithBrokenPositions",
     [](PhysicsScene& s, GameObject&) {
         auto mesh = Octahedron(0.5f);
         // One coordinate makes one position bad, hence 1 of 6 in the message.
         mesh->positions[2].x = std::numeric_limits<float>::quiet_NaN();
         // On an object of its own, 3 m from the prop, so the ray that looks for it cannot hit the
         // prop's box.
         auto& hull = s.Object("Hull", {3, 0, 0}).AddComponent<MeshCollider>();
         hull.SetIsTrigger(true);
         hull.SetMesh(mesh);
     },
     "1 of the 6 positions of mesh 'octahedron' are not finite",
     [](PhysicsScene& s, GameObject&) {
         // The last argument asks for triggers, which the hull is; without it the ray would pass
         // through.
         return s.world.Raycast({3, 5, 0}, {0, -1, 0}, 10.0f, nullptr, true);
     }},
    {"NoStepsPerFrame", [](PhysicsScene& s, GameObject&) { s.world.SetMaxStepsPerFrame(0); },
     "0 steps a frame is too few; keeping 5",
     [](PhysicsScene& s, GameObject&) { return s.world.maxStepsPerFrame() == 5; }},
};

class BadSettings : public ::testing::TestWithParam<BadSetting> {};

TEST_P(BadSettings, AreRefusedWithAMessageAndTheOldValueKept) {
    PhysicsScene s;
    GameObject& prop = s.Object("Prop", {0, 0, 0});
    s.Box(prop, Vector3(0.2f));
    // The 2 is what the mass cases expect to be kept.
    prop.AddComponent<Rigidbody>().SetMass(2.0f);
    // Capturing starts after the set-up, so a matching line can only come from the bad setting or
    // from the frames after it.
    Log::Capture log;
    GetParam().apply(s, prop);
    // Lets the world step with the refused setting, so a message given only then counts, and the
    // old value has to survive the steps as well.
    s.Run(0.1f);
    EXPECT_TRUE(log.Contains(GetParam().message)) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(GetParam().kept(s, prop));
}

INSTANTIATE_TEST_SUITE_P(Settings, BadSettings, ::testing::ValuesIn(kBadSettings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
