// The camera's screen conversions (pixels from the bottom left, z the distance in front) and which
// camera is the main one; picking and scripted clicks stand on them.
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/screen.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

constexpr float kTanHalfFov = 0.57735027f;  // tan(30 degrees): half of the default 60
// This is 0.45, from the same 540 by 1200 screen the fixture adds. The expected left and right
// edges hold only while the two agree.
constexpr float kAspect = 540.0f / 1200.0f;

// The checks are EXPECT rather than ASSERT, so one bad point reports all of its wrong coordinates.
// The same tolerance serves x and y in pixels and z in distance.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // The camera stands at z = 10 without rotation and so looks down -z, which puts the world
    // origin exactly 10 in front of it. The expected values in the tests below are worked out from
    // this pose.
    CameraTest() {
        scene.AddService<Screen>(540, 1200);
        GameObject& object = scene.CreateObject("Main Camera");
        object.transform().SetPosition({0, 0, 10});
        camera = &object.AddComponent<Camera>();
        scene.Load();
    }
    Scene scene;
    Camera* camera;
};

TEST_F(CameraTest, KnownPointsOnAKnownCamera) {
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 screen;
    };
    // Half the view height at distance 10 is 10 * 0.57735, about 5.77, and half the width is that
    // times 0.45, about 2.60. At distance 20 both double, which is why the left edge case uses -2
    // * edgeX.
    const float edgeY = 10.0f * kTanHalfFov;  // the top of the view 10 m in front
    const float edgeX = edgeY * kAspect;
    const Case cases[] = {
        {"straight ahead is the centre", {0, 0, 0}, {270, 600, 10}},
        {"nearer, still the centre", {0, 0, 5}, {270, 600, 5}},
        {"top edge of the field of view", {0, edgeY, 0}, {270, 1200, 10}},
        {"bottom edge", {0, -edgeY, 0}, {270, 0, 10}},
        {"right edge", {edgeX, 0, 0}, {540, 600, 10}},
        {"left edge, 20 m away", {-2 * edgeX, 0, -10}, {0, 600, 20}},
        {"top-right corner", {edgeX, edgeY, 0}, {540, 1200, 10}},
        {"halfway up", {0, edgeY / 2, 0}, {270, 900, 10}},
        {"behind the camera: negative distance", {0, 0, 15}, {270, 600, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenSizeComesFromTheScenesScreen) {
    // The size changes after the scene has loaded, so a camera that kept the old size would fail
    // here. The field of view is vertical: the top edge stays at the same world height, while the
    // right edge moves out to 5.77 * 0.5625, about 3.25.
    scene.GetService<Screen>()->SetSize(1080, 1920);
    const float edgeY = 10.0f * kTanHalfFov;
    ExpectNear(camera->WorldToScreenPoint({0, edgeY, 0}), {540, 1920, 10}, 1e-3f);
    ExpectNear(camera->WorldToScreenPoint({edgeY * 1080.0f / 1920.0f, 0, 0}), {1080, 960, 10}, 1e-3f);
}

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrips) {
    struct Pose {
        const char* name;
        Vector3 position;
        Vector3 euler;
        float fieldOfView;
    };
    const Pose poses[] = {
        {"looking down -z", {0, 0, 10}, {0, 0, 0}, 60},
        {"turned and tilted", {3, 4, -5}, {30, -45, 0}, 60},
        {"rolled, narrow lens", {-1, 12, 2}, {-60, 170, 25}, 35},
    };
    const Vector3 screenPoints[] = {
        {270, 600, 10}, {0, 0, 0.5f}, {540, 1200, 100}, {12.5f, 1100, 3}, {400, 37, 750},
    };
    // Each pose sets position, angles and field of view in full, so nothing carries over from the
    // pose before it on the shared camera.
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        camera->transform().SetPosition(pose.position);
        camera->transform().SetEulerAngles(pose.euler);
        camera->fieldOfView = pose.fieldOfView;
        for (const Vector3& screen : screenPoints) {
            SCOPED_TRACE(::testing::Message() << "screen " << screen.x << "," << screen.y << "," << screen.z);
            // Projecting this point again must give back the pixel and the depth. The tolerance
            // grows with depth beyond 10: at depth 750 it is 0.75 instead of 0.01.
            const Vector3 world = camera->ScreenToWorldPoint(screen);
            // A hundredth of a pixel: float precision at 0.5 m in front of a camera 12 m from the origin.
            ExpectNear(camera->WorldToScreenPoint(world), screen, 1e-2f * std::max(1.0f, screen.z / 10));
            // The ray through the pixel passes through the same world point.
            const Ray ray = camera->ScreenPointToRay(Vector2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // This is the point of the ray nearest to the world point. The dot product is a
            // distance along the ray only because the direction has unit length, checked just
            // above, and the formula holds wherever on the line the ray starts.
            const Vector3 along = ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
            EXPECT_NEAR(glm::distance(along, world), 0.0f, 1e-4f * std::max(1.0f, screen.z));
        }
        // The opposite trip starts from world points, some of which may lie behind a given pose.
        const Vector3 worldPoints[] = {{0, 0, 0}, {1, -2, 3}, {-7, 5, 0.5f}};
        for (const Vector3& world : worldPoints) {
            const Vector3 screen = camera->WorldToScreenPoint(world);
            if (screen.z <= 0) continue;  // behind this pose: no pixel to come back from
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
        }
    }
}

TEST_F(CameraTest, DepthIsMeasuredAlongTheViewDirection) {
    // A point off to the side is as deep as the point straight ahead in the same plane.
    camera->transform().SetEulerAngles({0, 90, 0});  // now looking down -x
    EXPECT_NEAR(camera->WorldToScreenPoint({-10, 0, 10}).z, 10.0f, 1e-4f);
    // Seen from (0, 0, 10) the offset is (-10, 3, -3), about 10.86 long, yet the depth stays 10
    // because only the part along the view direction counts.
    EXPECT_NEAR(camera->WorldToScreenPoint({-10, 3, 7}).z, 10.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToScreenPoint({-10, 0, 10}).x, 270.0f, 1e-3f);
}

TEST(MainCamera, IsTheTaggedEnabledOneElseTheFirstEnabled) {
    struct Case {
        const char* name;
        bool firstEnabled, taggedEnabled, taggedActive;
        const char* expected;  // nullptr: no main camera
    };
    const Case cases[] = {
        {"the tagged one, though later", true, true, true, "Tagged"},
        {"tagged but disabled: the first enabled", true, false, true, "First"},
        {"tagged on an inactive object: the first enabled", true, true, false, "First"},
        {"only the tagged one is enabled", false, true, true, "Tagged"},
        {"none enabled", false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.CreateObject("First").AddComponent<Camera>().SetEnabled(c.firstEnabled);
        GameObject& tagged = scene.CreateObject("Tagged");
        tagged.SetTag("MainCamera");
        tagged.AddComponent<Camera>().SetEnabled(c.taggedEnabled);
        // The camera component keeps its own enabled flag here, so the third case shows that the
        // flag alone is not enough: the object must be active too.
        tagged.SetActive(c.taggedActive);
        scene.Load();
        const Camera* main = Camera::main(scene);
        if (!c.expected) {
            EXPECT_EQ(main, nullptr);
        } else {
            // ASSERT leaves the test at once, which keeps a null camera from being dereferenced on
            // the next line.
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(main->name(), c.expected);
        }
    }
}

}  // namespace
}  // namespace engine
