// The end of a level's ride through the game's scene: the elevator reaches the field and the drop
// button shows; its click lowers the character onto the field, switches the catch objects on and off,
// raises it again, and the count-down's unload carries the car to the box, opens the box, advances the
// level and brings the riding camera to the result view. The count-down alone ends a ride with no
// press the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "game/core/pref_keys.h"
#include "game/ride/drop.h"
#include "game/ride/horizontal_move.h"
#include "game/scene/drop_values.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;

class GameSceneDrop : public GameSceneTest {
protected:
    /// Start, one handle pressed, done: the ride has started once this returns.
    void PlayToTheRide() {
        scene.Load();
        Run(0.2f);
        Click(Named("StartBtn"));
        Run(1.3f);
        Click(Named("LeftHandHandle"));
        Run(3.2f);
        Click(Named("DoneBtn"));
        Run(4.6f);
        ASSERT_TRUE(Named("CountDown").activeInHierarchy());
    }
    /// Holds the joystick to the right for `seconds`.
    void SteerRight(float seconds) {
        const engine::Vector2 at = *input.ScreenPointOf(Named("OnScreenJoystick"));
        input.InjectPointerDown(at);
        scene.Frame(kDt);
        input.InjectPointerMove(at + engine::Vector2(60.0f, 0.0f));
        Run(seconds);
        input.InjectPointerUp();
        scene.Frame(kDt);
    }
    /// Takes every prop off the field, so that a drop catches nothing wherever it lands.
    void ClearTheField() {
        engine::Transform& spawner = Named("PropSpawner").transform();
        std::vector<GameObject*> props;
        for (int i = 0; i < spawner.childCount(); ++i) props.push_back(&spawner.GetChild(i)->gameObject());
        for (GameObject* prop : props) scene.Destroy(*prop);
        scene.Frame(kDt);
        ASSERT_EQ(spawner.childCount(), 0);
    }
    [[nodiscard]] float ElevatorZ() { return Named("Elevator").transform().localPosition().z; }
    [[nodiscard]] float CarX() { return Named("Car").transform().position().x; }
    [[nodiscard]] bool CatchOn() {
        return Named("SphereHands").activeSelf() && Named("DynamicMeshUp").activeSelf() &&
               Named("SphereFeet").activeSelf() && Named("DynamicMeshDown").activeSelf() &&
               Named("SphereLeg1").activeSelf() && Named("SphereLeg2").activeSelf();
    }
};

TEST_F(GameSceneDrop, ThePressDropsCatchesRisesAndTheCountDownUnloadsIntoTheBox) {
    PlayToTheRide();
    GameObject& button = Named("DropBtn");
    ASSERT_FALSE(button.activeSelf());
    SteerRight(1.5f);
    Run(0.5f);
    ASSERT_TRUE(button.activeSelf()) << "the elevator entered the camera trigger";
    ASSERT_TRUE(Named("CountDown").activeSelf());
    ClearTheField();  // this drop catches nothing

    Click(button);
    const float d = drop_values::kDropTime;
    EXPECT_FALSE(Named("Car").GetComponent<HorizontalMove>()->enabled());
    Run(d + 0.1f);
    EXPECT_NEAR(ElevatorZ(), Drop::kBottomZ, 1e-4f);
    EXPECT_FALSE(Named("CountDown").activeSelf()) << "the count stopped";
    Run(1.1f);  // the IK weight is up
    EXPECT_TRUE(CatchOn());
    Run(4.0f - (d + 1.2f) + 0.1f);
    EXPECT_FALSE(Named("SphereHands").activeSelf()) << "Rise";
    EXPECT_FALSE(Named("DynamicMeshUp").activeSelf());

    // At the top the unload starts: the car travels to the box in the character's x seconds.
    Run(d);
    EXPECT_NEAR(ElevatorZ(), Drop::kTopZ, 1e-4f);
    const float seconds = Named("Player").transform().position().x;
    ASSERT_GT(seconds, 0.5f);
    Run(seconds + 0.1f);
    EXPECT_NEAR(CarX(), -0.2f, 1e-3f);
    EXPECT_EQ(Read(store, PrefKeys::NowLevel), 2);
    Run(0.7f);
    const GameObject& riding = Named("PlayingCam");
    EXPECT_EQ(engine::Camera::main(scene), riding.GetComponent<engine::Camera>());
    EXPECT_LT(glm::distance(riding.transform().position(), Named("ResultView").transform().position()), 1e-3f)
        << "the camera that draws the ride is at the result view";
    EXPECT_FALSE(Named("Box").activeSelf()) << "nothing was caught: the box opens 2 s after the arrival";
    Run(1.4f);
    EXPECT_TRUE(Named("Box").activeSelf());
}

TEST_F(GameSceneDrop, ARideWithNoPressEndsWithTheCountDownsDrop) {
    PlayToTheRide();
    log.Clear();
    Run(19.9f);  // 20.5 s into the count: the tick of 0 found the car over the box, it travels to x 1.5
    EXPECT_GT(CarX(), 0.5f);
    EXPECT_EQ(ElevatorZ(), Drop::kTopZ);
    Run(1.0f);
    EXPECT_NEAR(CarX(), 1.5f, 1e-3f);
    EXPECT_LT(ElevatorZ(), Drop::kTopZ - 0.3f) << "the count-down's AutoDrop lowers the elevator";
    Run(8.0f);
    EXPECT_NEAR(CarX(), -0.2f, 1e-3f);
    EXPECT_EQ(Read(store, PrefKeys::NowLevel), 2);
}

}  // namespace
}  // namespace game::testing
