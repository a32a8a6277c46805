// The road of a level through the game's scene, played as a player plays it: the start button, each
// limb dragged onto its target in the level's pose set (the scene's poses must be reachable through the
// rig), the done button, and the ride with the joystick.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/camera/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/pref_keys.h"
#include "game/posing/pose_cheer.h"
#include "game/ride/horizontal_move.h"
#include "game/scene/character_values.h"
#include "game/scene/ride_values.h"
#include "game/scene/scene_values.h"
#include "tests/game/scene/game_scene_fixture.h"
#include "tests/game/scene/posing_view.h"

namespace game::testing {
namespace {

namespace sv = scene_values;
using engine::GameObject;

class GameSceneRoad : public GameSceneTest, public ::testing::WithParamInterface<int> {
protected:
    [[nodiscard]] bool IsGreen(const GameObject& marker) const {
        return marker.GetComponent<engine::MeshRenderer>()->material.color == sv::palette::kMarkerGreen;
    }
};

TEST_P(GameSceneRoad, EachLimbReachesItsTargetAndTheRideStarts) {
    const int level = GetParam();
    const int set = (level - 1) % 4;
    Write(store, PrefKeys::NowLevel, level);
    scene.Load();
    Run(0.2f);
    Click(Named("StartBtn"));
    Run(1.3f);  // the camera reaches the posing view, the markers grow in
    engine::Transform& group = *Named("TargetPoints").transform().GetChild(set);
    ASSERT_TRUE(group.gameObject().activeInHierarchy()) << "the level's pose set shows";

    for (int limb = 0; limb < 4; ++limb) {
        const auto i = static_cast<size_t>(limb);
        SCOPED_TRACE(sv::posing::kTargetNames[i]);
        GameObject& marker = Named(sv::posing::kBodyMarkerNames[i]);
        GameObject& handle = Named(sv::posing::kHandleNames[i]);
        const GameObject& target = group.Find(sv::posing::kTargetNames[i])->gameObject();
        EXPECT_FALSE(IsGreen(marker)) << "no limb starts inside its target";
        DragTo(handle, OnScreen(target));
        EXPECT_TRUE(IsGreen(marker)) << "the limb follows its handle into the target";
        Release();
        const GameObject& sphere = Named(sv::posing::kHandleSphereNames[i]);
        EXPECT_LT(glm::distance(handle.transform().position(), sphere.transform().position()), 1e-3f)
            << "the released handle sits on its handle sphere";
        EXPECT_TRUE(IsGreen(marker)) << "the pose holds after the release";
    }
    EXPECT_EQ(log.Count("[VibratorManager]:Trigger1"), 4) << "one buzz as each marker reached its target";
    // Every target shows that it is reached, and the whole pose is cheered over the pose card.
    Run(0.3f);
    for (const std::string_view name : sv::posing::kTargetNames)
        EXPECT_FLOAT_EQ(group.Find(name)->Find("Glow")->localScale().x, 1.0f) << name;
    GameObject& perfect = Named("PerfectWord");
    EXPECT_EQ(perfect.GetComponent<PoseCheer>()->posedCount(), 4);
    EXPECT_FLOAT_EQ(perfect.transform().localScale().x, 1.0f) << "\"Perfect!\" shows";

    // The done button has popped up (3 s after the first press); the ride starts 4 s after its click.
    Run(0.5f);
    ASSERT_TRUE(Named("DoneBtn").activeInHierarchy());
    Click(Named("DoneBtn"));
    Run(4.6f);
    GameObject& car = Named("Car");
    EXPECT_TRUE(car.GetComponent<HorizontalMove>()->enabled());
    GameObject& riding = Named("PlayingCam");
    EXPECT_TRUE(riding.activeInHierarchy());
    EXPECT_EQ(engine::Camera::main(scene), riding.GetComponent<engine::Camera>())
        << "the riding camera draws the ride";
    EXPECT_FALSE(Named("CameraRig").GetComponent<engine::Camera>()->enabled()) << "only one camera draws";
    ASSERT_EQ(riding.transform().childCount(), 1);
    EXPECT_TRUE(riding.transform().GetChild(0)->gameObject().activeInHierarchy())
        << "the joystick came along";
    EXPECT_FALSE(group.gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(perfect.transform().localScale().x, 0.0f) << "the cheer is over";
    EXPECT_EQ(perfect.GetComponent<PoseCheer>()->posedCount(), 0) << "the hidden targets let go";
    for (const std::string_view name : sv::posing::kTargetNames)
        EXPECT_FLOAT_EQ(group.Find(name)->Find("Glow")->localScale().x, 0.0f) << name;
    EXPECT_TRUE(
        Named("Player").GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().IsName("Droop"))
        << "the character hangs limp for the ride";

    // Steering: a drag to the right on the joystick carries the car over the field, the elevator enters
    // the camera trigger and the riding camera starts following.
    const float startX = car.transform().position().x;
    const float cameraX = riding.transform().position().x;
    GameObject& joystick = Named("OnScreenJoystick");
    const engine::Vector2 at = *input.ScreenPointOf(joystick);
    input.InjectPointerDown(at);
    scene.Frame(kDt);
    input.InjectPointerMove(at + engine::Vector2(60.0f, 0.0f));
    Run(1.5f);
    input.InjectPointerUp();
    Run(0.5f);
    EXPECT_GT(car.transform().position().x, startX + 1.5f);
    EXPECT_LT(car.transform().position().x, sv::car::kRightBoundary);
    EXPECT_GT(riding.transform().position().x, cameraX + 0.5f) << "the riding camera follows the car";
}

INSTANTIATE_TEST_SUITE_P(EveryPoseSet, GameSceneRoad, ::testing::Values(1, 2, 3, 4));

TEST_F(GameSceneTest, ThePosingViewPointsOfTheTestsAreWhereTheRunPutsTheTargets) {
    // The end-to-end and window tests drag to these points without running the scene; they must agree
    // with the camera's real posing view.
    scene.Load();
    Click(Named("StartBtn"));
    Run(1.5f);
    for (int limb = 0; limb < 4; ++limb) {
        const engine::Vector2 live = OnScreen(Named("TargetPoints")
                                                  .transform()
                                                  .GetChild(0)
                                                  ->Find(sv::posing::kTargetNames[static_cast<size_t>(limb)])
                                                  ->gameObject());
        const PosingViewPoint predicted = PosingViewTarget(0, limb);
        EXPECT_NEAR(live.x, predicted.x, 0.5f) << limb;
        EXPECT_NEAR(live.y, predicted.y, 0.5f) << limb;
    }
}

}  // namespace
}  // namespace game::testing
