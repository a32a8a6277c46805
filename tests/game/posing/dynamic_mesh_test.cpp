// The limb shape mesh: the octahedron of its six points built at each enable at the world origin, one
// trigger collider while enabled, and the props it catches (only "Prop": under the prop holder, where
// they were, kinematic and without gravity).
#include "game/posing/dynamic_mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/posing/aids_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::MeshCollider;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::kFrame;

// The regular octahedron of edge sqrt(2) around the origin: apexes up and down, the ring between.
constexpr std::array<Vector3, 6> kRegular{
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}};

// The shape is fully set up but left inactive, so each test picks the moment of the first enable.
// That moment matters because the enable reads the six points, puts the object at the world origin
// and adds the collider.
class DynamicMeshTest : public testing::AidsFixture {
protected:
    DynamicMeshTest() {
        // The corners hang under a moved rig (the shape too): world positions are what counts.
        GameObject& rig = Object("Rig", {0.5f, 0.0f, 0.0f});
        // The order of kRegular becomes the order of `point`, and the triangle list depends on it:
        // 0 is the top apex, 1 to 4 run round the ring, 5 is the bottom apex.
        for (size_t i = 0; i < kRegular.size(); ++i)
            corners.push_back(&Object("Corner" + std::to_string(i), kRegular[i], &rig.transform()));
        // The holder stands off the origin and is turned so that a prop which kept its local place
        // on being reparented would visibly jump: one at height 0.1 would end at 1.1, because the
        // holder is at y = 1.
        holder = &Object("PropParent", {3.0f, 1.0f, -2.0f});
        holder->transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
        shapeObject = &Object("UpperShape", {5.0f, 5.0f, 5.0f});
        // Under a rig at x = 0.5, a shape reset to local zero would stand at (0.5, 0, 0), so the
        // later check for world zero tells the two kinds of reset apart.
        shapeObject->transform().SetParent(&rig.transform(), true);
        shapeObject->AddComponent<engine::MeshRenderer>();
        shape = &shapeObject->AddComponent<DynamicMesh>();
        for (GameObject* corner : corners) shape->point.emplace_back(corner);
        shape->propParent = holder;
        // Inactive before any Load(), so that a test's own SetActive(true) is the first enable
        // with all points and the holder in place.
        shapeObject->SetActive(false);
    }

    /// Mesh colliders on the shape that are not on their way out.
    [[nodiscard]] std::vector<MeshCollider*> Colliders() const {
        std::vector<MeshCollider*> live;
        // A destroyed collider can still be listed until a frame has run, so tests that look
        // within the same frame must leave it out. Tests that look after a frame read
        // GetComponents directly.
        for (MeshCollider* c : shapeObject->GetComponents<MeshCollider>())
            if (!c->isDestroyed()) live.push_back(c);
        return live;
    }
    // Makes a small dynamic ball whose running number keeps the names apart. The tag is the one
    // thing that varies between the catch cases, so it alone decides the outcome.
    GameObject& Prop(const std::string& tag, const Vector3& at) {
        GameObject& prop = Object("Prop" + std::to_string(++props), at);
        prop.SetTag(tag);
        prop.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
        prop.AddComponent<engine::Rigidbody>();
        return prop;
    }

    std::vector<GameObject*> corners;
    GameObject* holder = nullptr;
    GameObject* shapeObject = nullptr;
    DynamicMesh* shape = nullptr;
    int props = 0;
};

TEST_F(DynamicMeshTest, TheRegularOctahedronEndsAtTheOrigin) {
    scene.Load();
    shapeObject->SetActive(true);
    const engine::Mesh& mesh = *shape->mesh();
    EXPECT_THAT(mesh.positions, ElementsAreArray(kRegular));
    // Eight triangles: the first four join apex 0 to each ring edge, the last four join apex 5 to
    // the same edges in the opposite direction, which keeps both halves facing outwards.
    EXPECT_THAT(mesh.indices,
                ElementsAre(0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 5, 1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1));
    EXPECT_TRUE(mesh.normals.empty());
    EXPECT_TRUE(mesh.uvs.empty());
    EXPECT_EQ(shapeObject->transform().position(), Vector3(0.0f));
    EXPECT_EQ(shapeObject->GetComponent<engine::MeshRenderer>()->mesh, shape->mesh()) << "the drawn shape";
    for (size_t t = 0; t < 24; t += 3) {
        const Vector3 a = mesh.positions[mesh.indices[t]];
        const Vector3 b = mesh.positions[mesh.indices[t + 1]];
        const Vector3 c = mesh.positions[mesh.indices[t + 2]];
        EXPECT_NEAR(glm::length(a - b), std::sqrt(2.0f), 1e-5f);
        EXPECT_NEAR(glm::length(b - c), std::sqrt(2.0f), 1e-5f);
        EXPECT_NEAR(glm::length(c - a), std::sqrt(2.0f), 1e-5f);
        // The origin lies inside the solid, so a face looks outwards when its normal has a
        // positive dot product with one of its own corners. For triangle 0, 2, 1 the cross product
        // is (1, 1, 1) and its dot product with (0, 1, 0) is 1.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), a), 0.0f) << "triangle " << t / 3 << " faces outwards";
    }

    const std::vector<MeshCollider*> colliders = Colliders();
    // An ASSERT, because the lines below index colliders[0] and must not run on an empty list.
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_TRUE(colliders[0]->isTrigger());
    EXPECT_TRUE(colliders[0]->convex());
    EXPECT_EQ(colliders[0]->sharedMesh(), shape->mesh());
    EXPECT_TRUE(colliders[0]->inWorld());
}

TEST_F(DynamicMeshTest, TheShapeIsTakenOncePerEnable) {
    scene.Load();
    shapeObject->SetActive(true);
    const Vector3 first = shape->mesh()->positions[2];
    corners[2]->transform().SetPosition({0.0f, 0.0f, 3.0f});
    // A whole frame passes with the corner moved, which would show up a mesh that follows its
    // points while enabled.
    Run(kFrame);
    EXPECT_EQ(shape->mesh()->positions[2], first);
    shapeObject->SetActive(false);
    shapeObject->SetActive(true);
    EXPECT_EQ(shape->mesh()->positions[2], Vector3(0.0f, 0.0f, 3.0f));
    // Twelve positions here would mean that the second enable appended to the first six instead of
    // clearing them.
    EXPECT_EQ(shape->mesh()->positions.size(), 6u) << "rebuilt from nothing";
}

// Checks the pairing of enable and disable twice over: right after each switch through
// Colliders(), and after a frame through the raw component list, where a leftover would pile up
// from round to round.
TEST_F(DynamicMeshTest, OneColliderWhileEnabledNoneWhileDisabled) {
    scene.Load();
    for (int round = 0; round < 3; ++round) {
        shapeObject->SetActive(true);
        EXPECT_EQ(Colliders().size(), 1u) << "round " << round;
        Run(kFrame);
        shapeObject->SetActive(false);
        EXPECT_TRUE(Colliders().empty()) << "round " << round;
        Run(kFrame);
        EXPECT_TRUE(shapeObject->GetComponents<MeshCollider>().empty()) << "destroyed, round " << round;
    }
    // Off and on within one frame, twice.
    shapeObject->SetActive(true);
    // Three enables and two disables pass with no frame between them, so colliders from the
    // earlier enables may still be waiting for their removal when the last one is added.
    shapeObject->SetActive(false);
    shapeObject->SetActive(true);
    shapeObject->SetActive(false);
    shapeObject->SetActive(true);
    EXPECT_EQ(Colliders().size(), 1u);
    // Colliders() skips doomed components but cannot tell whether physics still holds them. This
    // count shows that they left the world at once, without waiting for the frame below.
    EXPECT_EQ(physics.colliderCount(), 1) << "only one of them in the world";
    Run(kFrame);
    EXPECT_EQ(shapeObject->GetComponents<MeshCollider>().size(), 1u);
}

struct CatchCase {
    const char* tag;
    bool caught;
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in a
// failure, instead of dumping its bytes.
void PrintTo(const CatchCase& c, std::ostream* out) {
    *out << "tag " << c.tag;
}

class CatchByTag : public DynamicMeshTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(CatchByTag, OnlyPropsAreCaughtWhereTheyAre) {
    // The point is inside because its coordinates sum to 0.3 in absolute value, and this
    // octahedron holds every point where that sum is at most 1.
    GameObject& prop = Prop(GetParam().tag, {0.2f, 0.1f, 0.0f});  // inside the shape, falling
    scene.Load();
    shapeObject->SetActive(true);
    Run(kFrame);
    // Taken after the first frame, when a prop should already be caught. The reference for "stays"
    // is therefore the place of the catch, and the 0.01 tolerance below allows for a slight fall
    // before it.
    const Vector3 caughtAt = prop.transform().position();
    // A second is long enough to tell the cases apart: free fall at 9.8 m/s² covers about 4.9 m,
    // well past the -2 limit, while a caught prop must not move at all.
    Run(1.0f);
    auto& body = *prop.GetComponent<engine::Rigidbody>();
    if (GetParam().caught) {
        EXPECT_EQ(prop.transform().parent(), &holder->transform());
        EXPECT_TRUE(body.isKinematic());
        EXPECT_FALSE(body.useGravity());
        EXPECT_NEAR(glm::length(prop.transform().position() - caughtAt), 0.0f, 1e-4f) << "stays in its place";
        EXPECT_NEAR(caughtAt.y, 0.1f, 0.01f) << "caught where it was";
    } else {
        EXPECT_EQ(prop.transform().parent(), nullptr);
        EXPECT_FALSE(body.isKinematic());
        EXPECT_TRUE(body.useGravity());
        EXPECT_LT(prop.transform().position().y, -2.0f) << "fell through";
    }
}

// "OldProp" and "prop" rule out a substring match and a match that ignores case; the tag must
// equal "Prop" exactly.
INSTANTIATE_TEST_SUITE_P(Tags, CatchByTag,
                         ::testing::Values(CatchCase{"Prop", true}, CatchCase{"OldProp", false},
                                           CatchCase{"Untagged", false}, CatchCase{"prop", false},
                                           CatchCase{"Player", false}));

TEST_F(DynamicMeshTest, APropFallingInIsCaughtOnItsWayIn) {
    // Starts clear of the shape. With a radius of 0.1 the ball first touches the apex at y = 1
    // when its centre is at 1.1, so the bounds of 0.8 and 1.2 allow for some travel before the
    // catch.
    GameObject& prop = Prop("Prop", {0.0f, 2.0f, 0.0f});
    scene.Load();
    shapeObject->SetActive(true);
    Run(1.0f);
    EXPECT_EQ(prop.transform().parent(), &holder->transform());
    const float y = prop.transform().position().y;
    EXPECT_GT(y, 0.8f);
    EXPECT_LT(y, 1.2f) << "caught at the top apex";
}

TEST_F(DynamicMeshTest, WithoutAPropHolderNothingIsCaughtAndItSaysSo) {
    shape->propParent = nullptr;
    // The same spot and tag as the caught case of CatchByTag, so the missing holder is the only
    // reason for the prop to stay free.
    GameObject& prop = Prop("Prop", {0.2f, 0.1f, 0.0f});
    scene.Load();
    shapeObject->SetActive(true);
    Run(2 * kFrame);
    EXPECT_TRUE(log.Contains("no prop holder set"));
    EXPECT_EQ(prop.transform().parent(), nullptr);
}

TEST_F(DynamicMeshTest, MissingPointsLeaveTheShapeEmpty) {
    const struct {
        const char* what;
        std::function<void(DynamicMesh&, std::vector<GameObject*>&)> spoil;
        const char* message;
    } cases[] = {
        {"five points", [](DynamicMesh& s, auto&) { s.point.pop_back(); }, "5 points, six are needed"},
        {"a point gone", [](DynamicMesh& s, auto&) { s.point[3] = nullptr; }, "point 3 is missing"},
    };
    scene.Load();
    for (const auto& c : cases) {
        // Each case damages the list in place, so the copy is put back at the end of the round and
        // the next case starts from six valid points again.
        const auto saved = shape->point;
        c.spoil(*shape, corners);
        // Without this, a message from the previous round could satisfy the check below.
        log.Clear();
        shapeObject->SetActive(true);
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        // The mesh object exists even when the points are unusable; only its lists are empty. The
        // collider and the move to the origin happen as usual, so a later disable finds the same
        // state as after a good build.
        EXPECT_TRUE(shape->mesh()->positions.empty()) << c.what;
        EXPECT_TRUE(shape->mesh()->indices.empty()) << c.what;
        EXPECT_EQ(Colliders().size(), 1u) << c.what;
        EXPECT_EQ(shapeObject->transform().position(), Vector3(0.0f)) << c.what;
        shapeObject->SetActive(false);
        shape->point = saved;
    }
    // Placed at the centre, where a complete octahedron would catch it on the first frames.
    GameObject& prop = Prop("Prop", {0.0f, 0.0f, 0.0f});
    shape->point.pop_back();
    shapeObject->SetActive(true);
    Run(0.5f);
    EXPECT_EQ(prop.transform().parent(), nullptr) << "an empty shape catches nothing";
}

TEST_F(DynamicMeshTest, ACopyHasItsOwnMeshAndOneCollider) {
    scene.Load();
    shapeObject->SetActive(true);
    // The original is enabled when it is copied, so it already owns a run-time collider. A copied
    // collider plus one from the copy's own enable would make two, which is why one is expected
    // after the frame.
    GameObject& copy = scene.Instantiate(*shapeObject);
    auto* copied = copy.GetComponent<DynamicMesh>();
    ASSERT_NE(copied, nullptr);
    // With a shared mesh, rebuilding either shape would change the other one too.
    EXPECT_NE(copied->mesh(), shape->mesh());
    Run(kFrame);
    EXPECT_EQ(copy.GetComponents<MeshCollider>().size(), 1u);
    EXPECT_EQ(shapeObject->GetComponents<MeshCollider>().size(), 1u);
    EXPECT_EQ(copied->mesh()->positions, shape->mesh()->positions);
}

}  // namespace
}  // namespace game
