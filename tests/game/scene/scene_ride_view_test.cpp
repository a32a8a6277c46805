// What the player sees of the ride through the game's scene: from the first frame of the riding view
// the car and the character are whole on the screen, on a tall phone and a short one; the joystick
// model shows bottom left, where its touch area already lies on the reference screen; the car keeps
// its place on the screen while the riding camera follows it; the touch area takes the pointer during
// the ride only, so no limb handle of the next posing is ever covered by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/render/drawable.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/ride/steer_hint.h"
#include "game/scene/character_values.h"
#include "game/scene/ride_values.h"
#include "game/scene/room_values.h"
#include "game/scene/scene_values.h"
#include "game/scene/ui_values.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game::testing {
namespace {

namespace sv = scene_values;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

struct ScreenSize {
    int width, height;
};

class RideView : public GameSceneTest {
protected:
    /// Start, one handle pressed, done, and on until the riding camera has taken the screen over:
    /// the frame this returns after is the riding view's first.
    void PlayToTheRidingView() {
        scene.Load();
        Run(0.2f);
        Click(Named("StartBtn"));
        Run(1.3f);
        Click(Named("LeftHandHandle"));
        Run(3.2f);
        Click(Named("DoneBtn"));
        const GameObject& riding = Named("PlayingCam");
        for (int frame = 0; frame < 600 && !riding.activeInHierarchy(); ++frame) scene.Frame(kDt);
        ASSERT_TRUE(riding.activeInHierarchy()) << "the ride never started";
        ASSERT_EQ(engine::Camera::main(scene), riding.GetComponent<engine::Camera>());
    }
    [[nodiscard]] Vector3 ToScreen(const Vector3& world) const {
        return engine::Camera::main(scene)->WorldToScreenPoint(world);
    }
    /// The screen rectangle (x0, y0, x1, y1) that every drawn part under `root` covers; the corners of
    /// each part's world bounds, so a little more than its pixels.
    [[nodiscard]] std::array<float, 4> ScreenBox(const GameObject& root) const {
        std::array<float, 4> box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const engine::Drawable* part : root.GetComponentsInChildren<engine::Drawable>()) {
            if (!part->drawnMesh() || !part->drawnMaterial()) continue;
            const engine::Aabb bounds = part->worldBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 at = ToScreen(Vector3(corner & 1 ? bounds.max.x : bounds.min.x,
                                                    corner & 2 ? bounds.max.y : bounds.min.y,
                                                    corner & 4 ? bounds.max.z : bounds.min.z));
                EXPECT_GT(at.z, 0.0f) << part->name() << " is in front of the camera";
                box = {std::min(box[0], at.x), std::min(box[1], at.y), std::max(box[2], at.x),
                       std::max(box[3], at.y)};
            }
        }
        return box;
    }
    [[nodiscard]] engine::OnScreenJoystick& Joystick() const {
        return *Named("OnScreenJoystick").GetComponent<engine::OnScreenJoystick>();
    }
    void SteerRight(float seconds) {
        const Vector2 at = *input.ScreenPointOf(Named("OnScreenJoystick"));
        input.InjectPointerDown(at);
        scene.Frame(kDt);
        input.InjectPointerMove(at + Vector2(60.0f, 0.0f));
        Run(seconds);
        input.InjectPointerUp();
        scene.Frame(kDt);
    }
};

class RideViewOnEveryScreen : public RideView, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(RideViewOnEveryScreen, TheCarAndTheCharacterAreWholeFromTheFirstFrameAndTheJoystickBottomLeft) {
    const ScreenSize size = GetParam();
    scene.GetService<engine::Screen>()->SetSize(size.width, size.height);
    PlayToTheRidingView();
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    for (const char* name : {"Car", "Player"}) {
        SCOPED_TRACE(name);
        const std::array<float, 4> box = ScreenBox(Named(name));
        EXPECT_GT(box[0], 0.0f) << "cut by the left edge";
        EXPECT_LT(box[2], w) << "cut by the right edge";
        EXPECT_GT(box[1], 0.0f) << "cut by the bottom edge";
        EXPECT_LT(box[3], h) << "cut by the top edge";
        EXPECT_LT(box[2], w * 0.6f) << "the field to the right of the car has room";
    }
    // The joystick model in the bottom-left corner, above the ad banner's band, clear of the character.
    const Vector3 model = ToScreen(Named("Joystick").transform().position());
    EXPECT_LT(model.x, w * 0.35f);
    EXPECT_LT(model.y, h * 0.3f);
    EXPECT_GT(model.y, h * 0.1f);
    EXPECT_LT(model.y, ScreenBox(Named("Player"))[1]);
    // ChangeStickPos then puts the touch area, the steer hint above it, on the model.
    Run(0.7f);
    const Vector2 area = *input.ScreenPointOf(Named("OnScreenJoystick"));
    EXPECT_NEAR(area.x, model.x, 0.5f);
    EXPECT_NEAR(area.y, model.y, 0.5f);
    const Vector2 hint = *input.ScreenPointOf(Named("SteerHint"));
    EXPECT_NEAR(hint.x, area.x, 1.0f);
    EXPECT_GT(hint.y, area.y);
    EXPECT_TRUE(Named("SteerHint").GetComponent<SteerHint>()->isShown());
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, RideViewOnEveryScreen,
                         ::testing::Values(ScreenSize{540, 1200}, ScreenSize{360, 640},
                                           ScreenSize{1080, 2400}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(RideView, TheCarKeepsItsPlaceOnTheScreenWhileTheCameraFollows) {
    PlayToTheRidingView();
    const Vector2 laidOut{sv::ui::kJoystickArea.position.x, sv::ui::kJoystickArea.position.y};
    const Vector3 model = ToScreen(Named("Joystick").transform().position());
    EXPECT_NEAR(model.x, laidOut.x, 3.0f) << "the touch area need not move on the reference screen";
    EXPECT_NEAR(model.y, laidOut.y, 3.0f);
    Run(0.7f);
    const Vector3 start = ToScreen(Named("Car").transform().position());
    SteerRight(2.0f);
    Run(1.0f);
    const GameObject& car = Named("Car");
    ASSERT_GT(car.transform().position().x, 2.5f) << "the car rode onto the field";
    const Vector3 now = ToScreen(car.transform().position());
    EXPECT_NEAR(now.x, start.x, 8.0f);
    EXPECT_NEAR(now.y, start.y, 8.0f);
    const std::array<float, 4> box = ScreenBox(Named("Player"));
    EXPECT_GT(box[0], 0.0f);
    EXPECT_LT(box[2], 540.0f);

    // On to the far end of the ride: the camera, right of the car, is still inside the room.
    SteerRight(3.0f);
    Run(1.0f);
    ASSERT_GT(car.transform().position().x, sv::car::kRightBoundary - 0.1f);
    const float wall = sv::room::kRightWallCenter.x - sv::room::kSideWallSize.x * 0.5f;
    EXPECT_LT(Named("PlayingCam").transform().position().x, wall - 0.3f);
    EXPECT_NEAR(ToScreen(car.transform().position()).x, start.x, 8.0f);
}

TEST_F(RideView, TheTouchAreaTakesThePointerOnlyDuringTheRideAndCoversNoHandleOfTheNextPose) {
    // On the small screen the touch area moves onto the model at each ride and stays there after it.
    scene.GetService<engine::Screen>()->SetSize(360, 640);
    engine::UiSystem& ui = *scene.GetService<engine::UiSystem>();
    const GameObject& area = Named("OnScreenJoystick");
    PlayToTheRidingView();
    Run(0.7f);
    const Vector2 rideSpot = *input.ScreenPointOf(area);
    EXPECT_NE(ui.Raycast(rideSpot), nullptr) << "the ride's joystick takes the press";
    SteerRight(1.5f);
    Run(0.5f);
    ASSERT_TRUE(Named("DropBtn").activeSelf()) << "the elevator is over the field";
    Click(Named("DropBtn"));
    EXPECT_EQ(ui.Raycast(rideSpot), nullptr) << "the drop closes the touch area";
    EXPECT_FALSE(Joystick().IsActiveAndEnabled());

    // The level ends and the next one starts: its posing view with the touch area where the ride left it.
    Run(16.0f);
    ASSERT_TRUE(Named("StartBtn").activeInHierarchy()) << "the level has ended";
    Click(Named("StartBtn"));
    Run(1.3f);
    EXPECT_EQ(*input.ScreenPointOf(area), rideSpot);
    EXPECT_EQ(ui.Raycast(rideSpot), nullptr) << "the touch area lets the pointer through while posing";
    const int set = 1;  // level 2
    engine::Transform& group = *Named("TargetPoints").transform().GetChild(set);
    for (int limb = 0; limb < 4; ++limb) {
        const auto i = static_cast<size_t>(limb);
        SCOPED_TRACE(sv::posing::kHandleNames[i]);
        GameObject& handle = Named(sv::posing::kHandleNames[i]);
        EXPECT_EQ(ui.Raycast(OnScreen(handle)), nullptr) << "no UI lies over the handle";
        DragTo(handle, OnScreen(group.Find(sv::posing::kTargetNames[i])->gameObject()));
        EXPECT_EQ(Named(sv::posing::kBodyMarkerNames[i]).GetComponent<engine::MeshRenderer>()->material.color,
                  sv::palette::kMarkerGreen)
            << "the handle took the drag and the limb reached its target";
        Release();
    }
}

}  // namespace
}  // namespace game::testing
