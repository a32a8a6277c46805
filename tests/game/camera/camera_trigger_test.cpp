// The camera trigger: armed by OpenCameraTrigger, it answers only a collider tagged "Elevator", with
// ChangeCam and then ShowDropBtn, and disarms itself.
#include "game/camera/camera_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/event_center.h"
#include "tests/game/camera/event_center_test.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

using testing::EventCenterTest;

/// Records ChangeCam and ShowDropBtn in the order they come.
class RideEventProbe {
public:
    std::vector<std::string> heard;
    void OnChangeCam() { heard.emplace_back("ChangeCam"); }
    void OnShowDropBtn() { heard.emplace_back("ShowDropBtn"); }
};

class CameraTriggerTest : public EventCenterTest {
protected:
    // The base constructor has already emptied the event table, so these two registrations survive
    // into the test. The mover starts at x = −3, and both objects are fully set up before Load.
    CameraTriggerTest() {
        EventCenter::AddListener(MyEventType::ChangeCam, CallBack<>(&probe, &RideEventProbe::OnChangeCam));
        EventCenter::AddListener(MyEventType::ShowDropBtn,
                                 CallBack<>(&probe, &RideEventProbe::OnShowDropBtn));
        volume.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        volume.AddComponent<CameraTrigger>();
        mover.transform().SetPosition(Vector3(-3.0f, 0.0f, 0.0f));
        mover.AddComponent<engine::BoxCollider>().SetSize(Vector3(0.5f));
        mover.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        scene.Load();
    }
    /// Moves the mover through the volume, from x = −3 to 3, one frame a step.
    void Sweep() {
        // The 31 steps include both ends: i = 0 gives −3, i = 15 gives 0 and i = 30 gives 3. Each
        // step of 0.2 is shorter than the 0.5 set as the mover's size, so successive positions
        // overlap and it cannot jump across the volume.
        for (int i = 0; i <= 30; ++i) {
            mover.transform().SetPosition(Vector3(-3.0f + 0.2f * static_cast<float>(i), 0.0f, 0.0f));
            scene.Frame(kFrame);
        }
    }

    // Members initialise in declaration order: the physics service is in the scene before any
    // object is created, and the probe exists before the constructor body takes its address.
    engine::PhysicsWorld& world = scene.AddService<engine::PhysicsWorld>(scene);
    RideEventProbe probe;
    GameObject& volume = scene.CreateObject("CameraTrigger");
    GameObject& mover = scene.CreateObject("Elevator");
};

// The tag is the right one here, so the missing OpenCameraTrigger is what keeps the log empty.
TEST_F(CameraTriggerTest, UnarmedUntilALevelStarts) {
    EXPECT_FALSE(volume.activeSelf());
    mover.SetTag("Elevator");
    Sweep();
    EXPECT_TRUE(probe.heard.empty());
}

TEST_F(CameraTriggerTest, ElevatorStartsTheFollowShowsTheDropButtonAndDisarmsIt) {
    mover.SetTag("Elevator");
    EventCenter::Broadcast(MyEventType::OpenCameraTrigger);
    EXPECT_TRUE(volume.activeSelf());
    Sweep();
    // Comparing the whole vector checks the order and also that each event came once, although the
    // mover goes on through the volume.
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"ChangeCam", "ShowDropBtn"}));
    EXPECT_FALSE(volume.activeSelf());
}

// "elevator" differs from the accepted tag in case alone, so the match has to be case-sensitive.
class OtherTag : public CameraTriggerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherTag, IsIgnoredAndTheVolumeStaysArmed) {
    mover.SetTag(GetParam());
    EventCenter::Broadcast(MyEventType::OpenCameraTrigger);
    Sweep();
    EXPECT_TRUE(probe.heard.empty());
    EXPECT_TRUE(volume.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(CameraTrigger, OtherTag,
                         ::testing::Values("Untagged", "Player", "Prop", "elevator"));

}  // namespace
}  // namespace game
