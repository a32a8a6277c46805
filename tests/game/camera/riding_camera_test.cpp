// The riding camera's follow: the per-frame approach, its jump at t ≥ 1 and no move for t < 0,
// following only after ChangeCam and until the camera is switched off.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/camera/camera_movement.h"
#include "game/core/event_center.h"
#include "tests/game/camera/event_center_test.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

using testing::EventCenterTest;

// --- CameraMovement ---

class RidingCamera : public EventCenterTest {
protected:
    // The car differs from the camera on all three axes, so a follow that also touched y or z
    // would show. The lens starts switched off, so finding it on later proves that the movement
    // did it.
    RidingCamera() {
        camera.transform().SetPosition(Vector3(0.0f, 3.0f, 4.0f));
        car.transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
        lens.transform().SetParent(&camera.transform(), false);
        lens.SetActive(false);
        movement.followTarget = &car;
    }
    float X() const { return camera.transform().position().x; }

    GameObject& camera = scene.CreateObject("PlayingCam");
    CameraMovement& movement = camera.AddComponent<CameraMovement>();
    GameObject& car = scene.CreateObject("Car");
    GameObject& lens = scene.CreateObject("Lens");
};

// The expected x is 10 × t, where t = moveSpeed × dt, with t above 1 treated as 1 and t below 0 as
// 0.
struct FollowCase {
    const char* name;
    float moveSpeed;
    float dt;
    float x;  // after one frame, from 0 toward 10
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class FollowRule : public RidingCamera, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowRule, OneFrameOfApproach) {
    const FollowCase& c = GetParam();
    movement.moveSpeed = c.moveSpeed;
    scene.Load();
    EventCenter::Broadcast(MyEventType::ChangeCam);
    scene.Frame(c.dt);
    EXPECT_NEAR(X(), c.x, 1e-4f);
    // The car stands at y = 0 and z = 0, so these exact comparisons fail if the approach covers
    // more than x.
    EXPECT_EQ(camera.transform().position().y, 3.0f);
    EXPECT_EQ(camera.transform().position().z, 4.0f);
}

// The products are 6/60 = 0.1, which gives x = 1; 60/60 = 1, which gives 10; 20 × 0.25 = 5, which
// would overshoot to 50 without the limit; then −0.1 and 0, which leave x at 0.
INSTANTIATE_TEST_SUITE_P(RidingCamera, FollowRule,
                         ::testing::Values(FollowCase{"TenthOfTheWay", 6.0f, kFrame, 1.0f},
                                           FollowCase{"ProductOneJumps", 60.0f, kFrame, 10.0f},
                                           FollowCase{"ProductAboveOneJumpsNoFurther", 20.0f, 0.25f, 10.0f},
                                           FollowCase{"NegativeDoesNotMove", -6.0f, kFrame, 0.0f},
                                           FollowCase{"ZeroDoesNotMove", 0.0f, kFrame, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RidingCamera, ApproachesFrameByFrame) {
    movement.moveSpeed = 6.0f;
    scene.Load();
    EventCenter::Broadcast(MyEventType::ChangeCam);
    scene.Frame(kFrame);
    scene.Frame(kFrame);
    EXPECT_NEAR(X(), 1.9f, 1e-4f);  // 1, then 1 + 9 × 0.1
}

TEST_F(RidingCamera, FollowsOnlyBetweenChangeCamAndTheSwitchOff) {
    // With 60 × 1/60 = 1 a single following frame reaches the car, so x reads either 0 or 10 and
    // nothing between.
    movement.moveSpeed = 60.0f;
    scene.Load();
    EXPECT_TRUE(lens.activeSelf()) << "each enable switches the first child on";
    scene.Frame(kFrame);
    EXPECT_EQ(X(), 0.0f) << "not before ChangeCam";

    EventCenter::Broadcast(MyEventType::ChangeCam);
    scene.Frame(kFrame);
    EXPECT_EQ(X(), 10.0f);

    camera.SetActive(false);
    EXPECT_FALSE(movement.a);
    // The lens was switched on by the first enable, so it is put out by hand here; otherwise the
    // later check would pass without a second enable doing anything.
    lens.SetActive(false);
    camera.SetActive(true);
    EXPECT_EQ(camera.transform().position(), Vector3(0.0f, 3.0f, 4.0f)) << "back at its start";
    EXPECT_TRUE(lens.activeSelf());
    // The speed is still 60, so if the earlier ChangeCam still counted, this frame would put the
    // camera at x = 10.
    scene.Frame(kFrame);
    EXPECT_EQ(X(), 0.0f) << "following waits for the next ChangeCam";
}

}  // namespace
}  // namespace game
