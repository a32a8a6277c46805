// The drop trigger: the elevator entering with props aboard unloads them into "Box" and sends the car
// back with its steering and the drop button; an empty prop holder or another collider does nothing.
#include "game/ride/drop_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ride/drop_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class DropTriggerTest : public testing::RideEndScene {
protected:
    DropTriggerTest() {
        elevator->AddComponent<engine::BoxCollider>().SetSize(Vector3(0.6f, 0.2f, 0.6f));
        // A volume across the rail at x 1.5, reached by the car steered left from x 3.
        volume = &scene.CreateObject("DropTrigger");
        volume->transform().SetPosition({1.5f, 3.0f, -4.0f});
        auto& box = volume->AddComponent<engine::BoxCollider>();
        box.SetSize(Vector3(0.4f, 2.0f, 2.0f));
        box.SetIsTrigger(true);
        trigger = &volume->AddComponent<DropTrigger>();
        dropButton = &scene.CreateObject("DropBtn");
        trigger->dropBtn = dropButton;
        elevator->transform().SetLocalPosition({0.0f, -0.3f, -0.5f});  // partway down
        steering->SetEnabled(true);
    }
    /// Loads, then slides the car left from x 3 until something takes it over (at most to x 1).
    void DriveIntoTheVolume() {
        scene.Load();
        scene.Frame(kDt);
        for (float x = 3.0f; x > 1.0f && steering->enabled(); x -= 0.1f) {
            car->transform().SetPosition({x, 3.3f, -4.0f});
            scene.Frame(kDt);
        }
    }

    GameObject* volume = nullptr;
    DropTrigger* trigger = nullptr;
    GameObject* dropButton = nullptr;
};

TEST_F(DropTriggerTest, TheElevatorWithACatchUnloadsIntoTheBoxAndRidesOn) {
    const std::vector<GameObject*> props = CatchProps(3);
    animator->SetBool("isDroop", true);
    engine::Log::Capture log;
    DriveIntoTheVolume();
    ASSERT_EQ(log.Count("进入"), 1);
    journal.Take();
    const double entered = Now();
    EXPECT_FALSE(steering->enabled());
    EXPECT_FALSE(dropButton->activeSelf());

    Run(0.5f);
    EXPECT_NEAR(CarX(), DropTrigger::kBoxX, 1e-4f) << "over the box in 0.5 s";
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"SetIKWeight:0"});
    EXPECT_FALSE(animator->GetBool("isDroop"));
    EXPECT_EQ(log.Count("执行1111"), 0);
    Run(0.25f);
    EXPECT_EQ(log.Count("执行1111"), 1);
    for (GameObject* prop : props) {
        EXPECT_EQ(prop->transform().parent(), &boxObject->transform());
        EXPECT_FALSE(prop->GetComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_TRUE(prop->GetComponent<engine::Rigidbody>()->useGravity());
    }
    Run(0.3f);
    EXPECT_NEAR(ElevatorZ(), 0.0f, 1e-4f) << "the elevator at the top 1 s after the entry";

    Run(3.0f - static_cast<float>(Now() - entered) + 0.05f);
    EXPECT_TRUE(animator->GetBool("isDroop"));
    EXPECT_FALSE(steering->enabled());
    Run(1.45f);  // 4.5 s
    EXPECT_NEAR(CarX(), DropTrigger::kBackX, 1e-4f);
    EXPECT_TRUE(steering->enabled());
    EXPECT_TRUE(dropButton->activeSelf());
    EXPECT_EQ(log.Count("进入"), 1);
}

TEST_F(DropTriggerTest, TheElevatorWithAnEmptyHolderDoesNothing) {
    engine::Log::Capture log;
    DriveIntoTheVolume();
    Run(1.0f);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(steering->enabled());
    EXPECT_TRUE(dropButton->activeSelf());
    EXPECT_NEAR(ElevatorZ(), -0.5f, 1e-5f);
}

TEST_F(DropTriggerTest, ACatchCarriedByAnotherColliderIsLeftAlone) {
    elevator->SetTag("Untagged");
    CatchProps(2);
    engine::Log::Capture log;
    DriveIntoTheVolume();
    Run(1.0f);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(propParent->transform().childCount(), 2);
    EXPECT_TRUE(steering->enabled());
}

}  // namespace
}  // namespace game
