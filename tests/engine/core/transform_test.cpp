/*
 * Checks how a transform turns local values into a world pose and back, and how the hierarchy
 * behaves when it is rearranged. Small fixtures build a scene with known poses; the tests then
 * change one thing and compare positions within a tolerance, since rotation brings rounding. A
 * parameterised table covers the conversion between Euler angles and quaternions. The last test
 * takes a snapshot of the version numbers before and after a change, to see which transforms the
 * change reached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/vector_text.h"

namespace engine {
namespace {

// Compares axis by axis, so a failure names the component that is off. The tolerance is absolute,
// not relative to the size of the values.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct Tree {
    Scene scene;
    // Members are initialised in the order declared: the scene must come before the objects it
    // creates, and the parent before the child that names it.
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = scene.CreateObject("Child", &parent.transform());
    Tree() {
        parent.transform().SetLocalPosition({1, 2, 3});
        parent.transform().SetLocalEulerAngles({0, 90, 0});
        parent.transform().SetLocalScale(Vector3(2.0f));
        child.transform().SetLocalPosition({1, 0, 0});
    }
};

TEST(Transform, WorldPoseComposesTheParents) {
    Tree t;
    // 90 degrees about y turns local +x into world -z; the parent's scale doubles the offset.
    ExpectNear(t.child.transform().position(), {1, 2, 1});
    // Setting a world position solves for the local one. The offset from the parent is (-1,-2,-3);
    // turning it back by 90 degrees about y gives (3,-2,-1), and halving it for the scale gives
    // (1.5,-1,-0.5).
    t.child.transform().SetPosition({0, 0, 0});
    ExpectNear(t.child.transform().position(), {0, 0, 0});
    ExpectNear(t.child.transform().localPosition(), {1.5f, -1.0f, -0.5f});
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    Tree t;
    GameObject& other = t.scene.CreateObject("Other");
    other.transform().SetLocalPosition({10, 0, 0});
    const Vector3 world = t.child.transform().position();
    const Quaternion rotation = t.child.transform().rotation();

    // Keeping the world pose rewrites the local one. Other has neither rotation nor scale, so the
    // local position becomes (1,2,1) - (10,0,0) = (-9,2,1), and the factor 2 that came from the
    // old parent must now be the child's own.
    t.child.transform().SetParent(&other.transform(), true);
    ExpectNear(t.child.transform().position(), world);
    EXPECT_TRUE(SameRotation(t.child.transform().rotation(), rotation));
    ExpectNear(t.child.transform().lossyScale(), {2, 2, 2});

    const Vector3 local = t.child.transform().localPosition();
    // With false the local numbers stay and the world pose is allowed to jump.
    t.child.transform().SetParent(&t.parent.transform(), false);
    ExpectNear(t.child.transform().localPosition(), local);
}

TEST(Transform, ChildrenKeepTheirOrderAndAreFoundByIndexAndName) {
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    for (const char* name : {"A", "B", "C"}) scene.CreateObject(name, &root.transform());
    ASSERT_EQ(root.transform().childCount(), 3);
    EXPECT_EQ(root.transform().GetChild(1)->gameObject().name(), "B");
    // An index past the end or below zero gives null, so callers can probe without checking the
    // count first.
    EXPECT_EQ(root.transform().GetChild(3), nullptr);
    EXPECT_EQ(root.transform().GetChild(-1), nullptr);
    root.transform().GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(root.transform().GetChild(0)->gameObject().name(), "C");
    // Find's result serves directly as the parent of the new object.
    scene.CreateObject("Leaf", root.transform().Find("A"));
    // A slash steps down one level, so the path succeeds under A and fails under B, which has no
    // child of that name.
    EXPECT_NE(root.transform().Find("A/Leaf"), nullptr);
    EXPECT_EQ(root.transform().Find("B/Leaf"), nullptr);
}

TEST(Transform, RefusesToBecomeItsOwnAncestor) {
    Tree t;
    // Accepting this would close a loop in the parent chain. The call reports false and must leave
    // both existing links as they were.
    EXPECT_FALSE(t.parent.transform().SetParent(&t.child.transform()));
    EXPECT_EQ(t.child.transform().parent(), &t.parent.transform());
    EXPECT_EQ(t.parent.transform().parent(), nullptr);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    Scene scene;
    GameObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    GameObject& object = scene.CreateObject("Object");
    object.transform().SetParent(&hidden.transform());
    // The object's own flag is untouched; what changes is the combined state, which also depends
    // on its ancestors.
    EXPECT_TRUE(object.activeSelf());
    EXPECT_FALSE(object.activeInHierarchy());
}

struct EulerCase {
    Vector3 euler;
    Vector3 forward;  // where local -z points afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EulerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "euler " << ToText(c.euler) << " forward " << ToText(c.forward);
}

class EulerTable : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTable, RoundTripsAndTurnsTheAxes) {
    const EulerCase& c = GetParam();
    const Quaternion q = EulerToQuaternion(c.euler);
    ExpectNear(q * Vector3(0, 0, -1), c.forward);
    // Compares rotations, not angles, because different triples can describe the same turn. With x
    // at 90 degrees, y and z turn about the same axis, so the angles that come back need not be
    // the ones put in.
    EXPECT_TRUE(SameRotation(EulerToQuaternion(QuaternionToEuler(q)), q));
}

// The cases also fix the order of turns: z, then x, then y. For {30,45,60}, z leaves -z alone, x
// lifts it to (0, 0.5, -0.866), and y swings that to (-0.612, 0.5, -0.612). In {90,30,0} the axis
// already points straight up when y is applied, so y cannot move it.
INSTANTIATE_TEST_SUITE_P(Angles, EulerTable,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, -1}},
                                           EulerCase{{0, 90, 0}, {-1, 0, 0}},
                                           EulerCase{{90, 0, 0}, {0, 1, 0}},
                                           EulerCase{{-90, 0, 0}, {0, -1, 0}},
                                           EulerCase{{30, 45, 60}, {-0.6123724f, 0.5f, -0.6123724f}},
                                           EulerCase{{90, 30, 0}, {0, 1, 0}}));

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Transform, SetPositionUnderAParentScaledToNothingStaysFinite) {
    Scene scene;
    GameObject& parent = scene.CreateObject("Popping");
    parent.transform().SetLocalPosition({5, 5, 0});
    parent.transform().SetLocalScale(Vector3(0.0f));
    GameObject& child = scene.CreateObject("Hand", &parent.transform());
    child.transform().SetPosition({0, 0, 0});
    const Vector3 local = child.transform().localPosition();
    // Plain division by the parent's scale would yield -5/0 and 0/0, an infinity and a NaN. The
    // world position is not checked here, as a zero scale collapses the child onto its parent
    // wherever it is put.
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    parent.transform().SetLocalScale(Vector3(2.0f));
    // The earlier call must leave nothing behind that spoils this one: the offset (-4,-4,0) halves
    // to a local (-2,-2,0).
    child.transform().SetPosition({1, 1, 0});
    ExpectNear(child.transform().position(), {1, 1, 0});
}

// A root with a child and a grandchild, and a second child beside the first: which versions move.
struct Family {
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    GameObject& child = scene.CreateObject("Child", &root.transform());
    GameObject& grandchild = scene.CreateObject("Grandchild", &child.transform());
    GameObject& sibling = scene.CreateObject("Sibling", &root.transform());
    // These values matter to the version test, which writes some of them again and expects no
    // change.
    Family() {
        root.transform().SetLocalPosition({1, 2, 3});
        child.transform().SetLocalEulerAngles({0, 30, 0});
        grandchild.transform().SetLocalPosition({0, 0.5f, 0});
        sibling.transform().SetLocalScale(Vector3(2.0f));
    }
    // Root, child, grandchild, sibling: the same order as the flags in the test's cases.
    [[nodiscard]] std::vector<uint64_t> Versions() const {
        return {root.transform().version(), child.transform().version(), grandchild.transform().version(),
                sibling.transform().version()};
    }
};

TEST(Transform, VersionMovesWithEveryChangeOfTheWorldPoseAndOnlyThen) {
    struct Case {
        const char* name;
        std::function<void(Family&)> change;
        std::vector<bool> moved;  // root, child, grandchild, sibling
    } cases[] = {
        {"the root moves",
         [](Family& f) {
             f.root.transform().SetLocalPosition({0, 0, 0});
         },
         {true, true, true, true}},
        {"the child turns",
         [](Family& f) {
             // A change travels down and not up or sideways, so the root and the sibling keep
             // their versions.
             f.child.transform().SetLocalEulerAngles({0, 45, 0});
         },
         {false, true, true, false}},
        {"the grandchild grows",
         [](Family& f) { f.grandchild.transform().SetLocalScale(Vector3(3.0f)); },
         {false, false, true, false}},
        {"the child's world position",
         [](Family& f) {
             f.child.transform().SetPosition({4, 4, 4});
         },
         {false, true, true, false}},
        {"the same values again",
         [](Family& f) {
             // Repeats what the constructor set and writes a rotation back as read, so a setter
             // has to compare before it counts a change.
             f.root.transform().SetLocalPosition({1, 2, 3});
             f.sibling.transform().SetLocalScale(Vector3(2.0f));
             f.grandchild.transform().SetLocalRotation(f.grandchild.transform().localRotation());
         },
         {false, false, false, false}},
        {"-0 over 0, a different value bit for bit",
         [](Family& f) {
             // The two zeros are equal under ==, so an ordinary float comparison would miss this
             // case.
             f.grandchild.transform().SetLocalPosition({-0.0f, 0.5f, 0});
         },
         {false, false, true, false}},
        {"the child under the sibling, the world pose kept",
         [](Family& f) { f.child.transform().SetParent(&f.sibling.transform(), true); },
         {false, true, true, false}},
        {"the grandchild to the root of the scene",
         [](Family& f) { f.grandchild.transform().SetParent(nullptr, false); },
         {false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh family per case, so one change cannot affect the next.
        Family f;
        const std::vector<uint64_t> before = f.Versions();
        c.change(f);
        const std::vector<uint64_t> after = f.Versions();
        // Asks whether a version differs, not by how much, so a change may advance it by more than
        // one step. Reparenting counts as a change even when the world pose is kept.
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i] != before[i], c.moved[i]) << "transform " << i;
    }
}

}  // namespace
}  // namespace engine
