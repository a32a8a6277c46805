// The props in the game's scene: the spawner with the four kinds (primitive colliders), a Hold on each
// catch sphere, the drain around the field that keeps clear of the field and the box; a batch of
// level 20 landing inside the border and falling asleep there, the drain taking a prop that escaped,
// the catch spheres gathering props from the pile under the prop holder, and the box's hopper taking
// in all that the catch holds around the feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/ride/box.h"
#include "game/ride/destroy_prop.h"
#include "game/ride/hold.h"
#include "game/ride/random_instanced_prop.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class SceneProps : public testing::GameSceneTest {
protected:
    [[nodiscard]] std::vector<GameObject*> PropsInPlay() const {
        std::vector<GameObject*> props;
        for (GameObject* prop : scene.FindGameObjectsWithTag("Prop"))
            if (prop->activeInHierarchy()) props.push_back(prop);
        return props;
    }
    /// Inside the field's border, at most `top` high.
    static bool InTheField(const Vector3& p, float top) {
        return p.x > 0.8f && p.x < 6.8f && p.z > -5.1f && p.z < -2.9f && p.y > 0.0f && p.y < top;
    }
};

TEST_F(SceneProps, TheSpawnerHasTheFourKindsEachWithAPrimitiveCollider) {
    auto* spawner = Named("PropSpawner").GetComponent<RandomInstancedProp>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->prop.size(), 4u);
    const std::vector<std::string> kinds{"PropBall", "PropCube", "PropCan", "PropGem"};
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i]);
        GameObject* kind = spawner->prop[i].get();
        ASSERT_EQ(kind, &Named(kinds[i]));
        EXPECT_EQ(kind->tag(), "Prop");
        EXPECT_FALSE(kind->activeInHierarchy()) << "a template never falls itself";
        ASSERT_NE(kind->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(kind->GetComponent<engine::MeshCollider>(), nullptr) << "no hulls";
        const bool primitive = kind->GetComponent<engine::SphereCollider>() ||
                               kind->GetComponent<engine::BoxCollider>() ||
                               kind->GetComponent<engine::CapsuleCollider>();
        EXPECT_TRUE(primitive);
    }
    engine::Transform& holder = Named("PropParent").transform();
    for (const char* name : {"SphereHands", "SphereFeet", "SphereLeg1", "SphereLeg2"}) {
        auto* hold = Named(name).GetComponent<Hold>();
        ASSERT_NE(hold, nullptr) << name;
        EXPECT_EQ(hold->propParent.get(), &holder) << name;
    }
}

TEST_F(SceneProps, TheDrainKeepsClearOfTheFieldAndTheBox) {
    GameObject& drain = Named("PropDrain");
    ASSERT_NE(drain.GetComponent<DestroyProp>(), nullptr);
    const std::vector<engine::BoxCollider*> parts = drain.GetComponents<engine::BoxCollider>();
    ASSERT_FALSE(parts.empty());
    struct Area {
        Vector3 low, high;
    };
    // The field inside its border's outer faces, and the box container's footprint; up to 1 m.
    const std::vector<Area> clear{{{0.76f, -1.0f, -5.14f}, {6.84f, 1.0f, -2.86f}},
                                  {{-0.75f, -1.0f, -4.55f}, {0.35f, 1.0f, -3.45f}}};
    float area = 0.0f;
    for (const engine::BoxCollider* part : parts) {
        EXPECT_TRUE(part->isTrigger());
        const Vector3 low = part->center() - part->size() * 0.5f, high = part->center() + part->size() * 0.5f;
        EXPECT_LE(low.y, 0.0f) << "reaches the floor's top";
        EXPECT_GT(high.y, 0.0f);
        for (const Area& a : clear) {
            const bool overlaps = low.x < a.high.x - 1e-4f && high.x > a.low.x + 1e-4f &&
                                  low.z < a.high.z - 1e-4f && high.z > a.low.z + 1e-4f;
            EXPECT_FALSE(overlaps) << "a drain box at " << part->center().x << ", " << part->center().z;
        }
        area += part->size().x * part->size().z;
    }
    // The floor (11.8 x 9 m) less the field and the box: all of it is drain.
    EXPECT_NEAR(area, 11.8f * 9.0f - 6.08f * 2.28f - 1.1f * 1.1f, 0.01f);
}

TEST_F(SceneProps, ABatchOfTheTopLevelLandsInsideTheBorderAndSleeps) {
    scene.Load();
    Run(0.2f);
    const size_t before = PropsInPlay().size();  // the wallet's batch of the start
    EventCenter::Broadcast(MyEventType::RandomProp, 20);
    ASSERT_EQ(PropsInPlay().size(), before + 240u);
    Run(8.0f);
    const std::vector<GameObject*> props = PropsInPlay();
    ASSERT_EQ(props.size(), before + 240u) << "none escaped to the drain";
    for (GameObject* prop : props) {
        // The bowl's slopes rise to 0.8 m at the field's ends, under the end borders' 1 m.
        EXPECT_TRUE(InTheField(prop->transform().position(), 1.0f))
            << prop->transform().position().x << ", " << prop->transform().position().y << ", "
            << prop->transform().position().z;
        EXPECT_TRUE(prop->GetComponent<engine::Rigidbody>()->IsSleeping());
    }
}

// Every price level's batch in turn, as a run that buys its way to the top level fills the field: the
// heap in the bowl grows into the spawn height, and still each batch comes to rest, every prop asleep
// (none held inside the heap, shaking for ever).
TEST_F(SceneProps, AFieldFilledToTheTopLevelComesToRestAfterEveryBatch) {
    scene.Load();
    Run(0.2f);
    engine::PhysicsWorld& world = *engine::PhysicsWorld::Find(scene);
    float highest = 0.0f;
    for (int level = 1; level <= RandomInstancedProp::kTopLevel; ++level) {
        if (level > 1) EventCenter::Broadcast(MyEventType::RandomProp, level);
        for (float t = 0.0f; t < 20.0f && world.sleepingBodyCount() < world.bodyCount(); t += 0.25f)
            Run(0.25f);
        ASSERT_EQ(world.bodyCount() - world.sleepingBodyCount(), 0) << "awake 20 s after level " << level;
        for (const GameObject* prop : PropsInPlay())
            highest = std::max(highest, prop->transform().position().y);
    }
    EXPECT_GT(highest, 1.0f) << "the heap reaches the lowest spawn height";
}

TEST_F(SceneProps, APropThatEscapedTheFieldLeavesPlay) {
    scene.Load();
    Run(0.2f);
    const size_t before = PropsInPlay().size();
    EventCenter::Broadcast(MyEventType::RandomProp, 1);
    GameObject& prop = *PropsInPlay().back();
    // Between the box and the field, just above the floor.
    prop.transform().SetPosition({0.55f, 0.1f, -4.0f});
    Run(0.5f);
    EXPECT_EQ(prop.GetComponent<engine::Collider>(), nullptr);
    EXPECT_LT(prop.transform().position().y, 0.0f) << "sinking through the floor";
    Run(1.0f);
    EXPECT_FALSE(prop.activeSelf());
    EXPECT_EQ(PropsInPlay().size(), before + 11u);
}

TEST_F(SceneProps, TheCatchSpheresGatherPropsFromThePileUnderThePropHolder) {
    scene.Load();
    Run(0.2f);
    EventCenter::Broadcast(MyEventType::RandomProp, 20);
    Run(4.0f);
    // The elevator at the bottom over the middle of the field, the four spheres on.
    GameObject& car = Named("Car");
    car.transform().SetPosition({3.7f, car.transform().position().y, car.transform().position().z});
    GameObject& elevator = Named("Elevator");
    Vector3 bottom = elevator.transform().localPosition();
    bottom.z = -1.1f;
    elevator.transform().SetLocalPosition(bottom);
    Run(0.2f);
    const std::vector<const char*> spheres{"SphereHands", "SphereFeet", "SphereLeg1", "SphereLeg2"};
    for (const char* name : spheres) Named(name).SetActive(true);
    Run(0.5f);
    engine::Transform& holder = Named("PropParent").transform();
    ASSERT_GT(holder.childCount(), 0) << "the feet and the shins reach into the pile";
    for (engine::Transform* caught : holder.children()) {
        EXPECT_EQ(caught->gameObject().tag(), "Prop");
        EXPECT_TRUE(caught->gameObject().GetComponent<engine::Rigidbody>()->isKinematic());
    }
    // They ride up with the elevator.
    const float caughtY = holder.GetChild(0)->position().y;
    bottom.z = 0.0f;
    elevator.transform().SetLocalPosition(bottom);
    Run(0.2f);
    EXPECT_NEAR(holder.GetChild(0)->position().y, caughtY + 1.1f, 1e-3f);
    // Let go, they fall.
    for (const char* name : spheres) Named(name).SetActive(false);
    Named("SphereHands").GetComponent<Hold>()->DropMoney();
    Run(0.3f);
    EXPECT_LT(holder.GetChild(0)->position().y, caughtY + 1.0f);
}

TEST_F(SceneProps, WhatTheCatchHoldsAroundTheFeetFallsIntoTheBoxAtTheUnload) {
    scene.Load();
    Run(0.2f);
    GameObject& boxObject = Named("Box");
    boxObject.SetActive(true);  // as the unload opens it
    // Props where the catch holds them when the car is over the box and the elevator at the top: up to
    // 0.7 m around the feet (the feet's sphere, character_values.h), at the height the feet hang; each
    // kind in turn, let go as the unload lets them go.
    GameObject& container = Named("BoxContainer");
    const engine::Transform& kinds = Named("PropTemplates").transform();
    const Vector3 middle = container.transform().position();
    struct Spot {
        float x, z;
    };
    const Spot spots[] = {{0.0f, 0.0f},   {0.7f, 0.0f},  {-0.7f, 0.0f},  {0.0f, 0.7f},   {0.0f, -0.7f},
                          {0.5f, 0.5f},   {-0.5f, 0.5f}, {0.5f, -0.5f},  {-0.5f, -0.5f}, {0.45f, 0.1f},
                          {-0.1f, 0.48f}, {0.6f, -0.3f}, {-0.62f, 0.2f}, {0.3f, 0.62f}};
    int made = 0;
    for (const Spot& spot : spots) {
        GameObject& prop = scene.Instantiate(kinds.GetChild(made % 4)->gameObject(), &container.transform());
        prop.transform().SetPosition(middle + Vector3(spot.x, 1.15f, spot.z));
        ++made;
    }
    Run(3.0f);
    EXPECT_EQ(boxObject.GetComponent<Box>()->propNum, made) << "every prop held fell into the box";
    for (int i = 1; i < container.transform().childCount(); ++i) {
        const Vector3 p = container.transform().GetChild(i)->position();
        EXPECT_LT(std::abs(p.x - middle.x), 0.5f) << "inside the walls";
        EXPECT_LT(std::abs(p.z - middle.z), 0.5f);
        EXPECT_LT(p.y - middle.y, 0.7f) << "below the rim: nothing rests on the hopper";
    }
}

}  // namespace
}  // namespace game
