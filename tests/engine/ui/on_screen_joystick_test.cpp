// The on-screen joystick: the axis a drag on its base gives (held within the radius, the dead zone,
// a scaled base), the handle following the finger, the UI keeping the press from the world, the
// arrow keys, and a control that is switched off.
#include "engine/ui/on_screen_joystick.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Drives an OnScreenJoystick with injected pointer and key events in a small scene and reads back
// its axis, its pressed state and the place of its handle. JoystickScene builds a canvas with the
// joystick on it and registers a world-side consumer, which shows whether a press got past the UI.
// Its helpers inject one event and then run one frame, so the control has seen the event before
// anything is checked. Tables cover single drags and key combinations; the separate tests cover
// scaling, priorities and switching off.
constexpr Vector2 kCentre{270.0f, 300.0f};  // the base: 200 × 200 pixels, radius 100
constexpr float kRadius = 100.0f;

/// A world-side consumer that counts the presses that reach it.
struct WorldProbe : PointerConsumer {
    // Stays at 0 while the UI takes the presses. Returning true below claims a press that does get
    // this far.
    int presses = 0;
    bool OnPointerDown(const Vector2&) override {
        ++presses;
        return true;
    }
    void OnPointerDrag(const Vector2&) override {}
    void OnPointerUp(const Vector2&) override {}
};

// Members are initialised in the order they are declared, and each one uses those above it: the
// scene, its services, the canvas, then the joystick and its parts. Reordering them would bind
// references to things that do not exist yet.
struct JoystickScene {
    Scene scene;
    Input& input = scene.AddService<Input>(scene);
    // The comma operator adds the Screen first and then yields the UiSystem, so both are in place,
    // in that order, within one initializer.
    UiSystem& ui = (scene.AddService<Screen>(540, 1200), scene.AddService<UiSystem>(scene));
    Canvas& canvas = CreateUiObject(scene, "Canvas").gameObject().AddComponent<Canvas>();
    OnScreenJoystick& joystick =
        CreateOnScreenJoystick(scene, "Joystick", canvas.transform(), 2.0f * kRadius);
    RectTransform& base = *joystick.GetComponent<RectTransform>();
    RectTransform& knob = *joystick.handle;
    WorldProbe world;

    JoystickScene() {
        // Anchored to the canvas's bottom-left corner, the base has an anchored position that
        // equals its screen position in pixels, so kCentre can serve for both.
        base.SetAnchors(Vector2(0.0f), Vector2(0.0f));
        base.SetAnchoredPosition(kCentre);
        input.AddConsumer(world, PointerPriority::World);
        scene.Load();
        // One frame runs before any input is injected, so the tests start from a scene that has
        // already been updated once.
        Frame();
    }
    // The probe is declared last and so is destroyed first, while the scene's Input still lives.
    // Without this the Input would be left with a consumer that is gone.
    ~JoystickScene() { input.RemoveConsumer(world); }

    void Frame() { scene.Frame(1.0f / 60.0f); }
    void Press(Vector2 at) {
        input.InjectPointerDown(at);
        Frame();
    }
    void DragTo(Vector2 at) {
        input.InjectPointerMove(at);
        Frame();
    }
    void Release() {
        input.InjectPointerUp();
        Frame();
    }
};

void ExpectNear(const Vector2& actual, const Vector2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct DragCase {
    const char* name;
    // Both offsets count from the base's centre, and so does the result: where the press landed
    // inside the base does not shift the axis.
    Vector2 press;  // offsets from the base's centre, in pixels
    Vector2 drag;
    // The drag's x over the radius after the drag is held to the rim. For {150, 150} the length is
    // 212.13, so it shrinks to {70.711, 70.711} and reads 0.70711.
    float horizontal;
    Vector2 handle;  // the handle's offset from the centre
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class DragOnTheBase : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragOnTheBase, GivesTheAxisAndMovesTheHandle) {
    const DragCase& c = GetParam();
    JoystickScene s;
    s.Press(kCentre + c.press);
    s.DragTo(kCentre + c.drag);
    // In the dead-zone case the press still counts and the handle still moves by 6 pixels; only
    // the axis reads 0. A drag of -50 gives exactly -0.5, so values beyond the zone are not
    // rescaled.
    EXPECT_TRUE(s.joystick.isPressed());
    EXPECT_NEAR(s.joystick.Horizontal(), c.horizontal, 1e-4f);
    ExpectNear(s.knob.anchoredPosition(), c.handle, "handle");
    EXPECT_EQ(s.world.presses, 0) << "the UI takes a press on the joystick";

    s.Release();
    EXPECT_FALSE(s.joystick.isPressed());
    // Exact on purpose: after a release the axis is zero, not merely small.
    EXPECT_EQ(s.joystick.Horizontal(), 0.0f);
    ExpectNear(s.knob.anchoredPosition(), Vector2(0.0f), "handle after release");
}

INSTANTIATE_TEST_SUITE_P(
    Joystick, DragOnTheBase,
    ::testing::Values(
        DragCase{"FullRight", {0, 0}, {kRadius, 0}, 1.0f, {kRadius, 0}},
        DragCase{"PastTheRimStaysOnIt", {0, 0}, {250, 0}, 1.0f, {kRadius, 0}},
        DragCase{"HalfLeft", {0, 0}, {-50, 0}, -0.5f, {-50, 0}},
        DragCase{"DiagonalPastTheRim", {0, 0}, {150, 150}, 0.70711f, {70.711f, 70.711f}},
        DragCase{"StraightUp", {0, 0}, {0, 80}, 0.0f, {0, 80}},
        DragCase{"InsideTheDeadZone", {0, 0}, {6, 0}, 0.0f, {6, 0}},
        DragCase{"PressOffCentreThenDragOffTheBase", {60, 0}, {-300, 20}, -0.997785f, {-99.7785f, 6.6519f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Joystick, PressOffTheBaseGoesToTheWorldAndADragOntoItDoesNothing) {
    JoystickScene s;
    // The base reaches 100 pixels from its centre, so a point 300 above it is clear of the
    // control. The later drag crosses onto the base but belongs to a press the world already took.
    s.Press(kCentre + Vector2(0, 300));
    s.DragTo(kCentre + Vector2(kRadius, 0));
    EXPECT_EQ(s.world.presses, 1);
    EXPECT_FALSE(s.joystick.isPressed());
    EXPECT_EQ(s.joystick.Horizontal(), 0.0f);
    ExpectNear(s.knob.anchoredPosition(), Vector2(0.0f), "handle");
}

TEST(Joystick, ScaledBaseReadsTheRadiusItIsDrawnWith) {
    JoystickScene s;
    s.base.transform().SetLocalScale(Vector3(0.5f));  // half way through a pop
    s.Press(kCentre);
    // At half scale the radius is 50 pixels on the screen, so 50 pixels is a full push. The
    // handle's position is in the base's unscaled units and therefore reads 100.
    s.DragTo(kCentre + Vector2(50, 0));
    EXPECT_NEAR(s.joystick.Horizontal(), 1.0f, 1e-4f);
    ExpectNear(s.knob.anchoredPosition(), Vector2(kRadius, 0), "handle, in the base's own units");
}

TEST(Joystick, ShrunkToNothingTakesNoPress) {
    JoystickScene s;
    // A zero scale has no inverse, so no screen point can be mapped into the base, and the press
    // falls through to the world.
    s.base.transform().SetLocalScale(Vector3(0.0f));
    s.Press(kCentre);
    EXPECT_FALSE(s.joystick.isPressed());
    EXPECT_EQ(s.world.presses, 1);
}

struct KeyCase {
    const char* name;
    std::vector<Key> held;
    float horizontal;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrowKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ArrowKeys, SteerWhileHeld) {
    const KeyCase& c = GetParam();
    JoystickScene s;
    for (Key key : c.held) s.input.InjectKeyDown(key);
    s.Frame();
    // Left and right held together cancel to 0, and keys other than these two leave the axis
    // alone.
    EXPECT_EQ(s.joystick.Horizontal(), c.horizontal);
    for (Key key : c.held) s.input.InjectKeyUp(key);
    s.Frame();
    EXPECT_EQ(s.joystick.Horizontal(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Joystick, ArrowKeys,
                         ::testing::Values(KeyCase{"None", {}, 0.0f}, KeyCase{"Left", {Key::Left}, -1.0f},
                                           KeyCase{"Right", {Key::Right}, 1.0f},
                                           KeyCase{"Both", {Key::Left, Key::Right}, 0.0f},
                                           KeyCase{"OtherKeys", {Key::Up, Key::A}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Joystick, DragWinsOverTheKeysAndKeysCanBeTurnedOff) {
    JoystickScene s;
    // Held for the whole test, so its value shows through as soon as the drag no longer covers it.
    s.input.InjectKeyDown(Key::Right);
    s.Press(kCentre);
    s.DragTo(kCentre - Vector2(50, 0));
    EXPECT_NEAR(s.joystick.Horizontal(), -0.5f, 1e-4f);
    s.Release();
    EXPECT_EQ(s.joystick.Horizontal(), 1.0f);
    s.joystick.arrowKeys = false;
    // Read without running another frame: the flag takes effect at once although the key is still
    // down.
    EXPECT_EQ(s.joystick.Horizontal(), 0.0f);
}

TEST(Joystick, SwitchedOffReadsNothingAndEndsThePress) {
    JoystickScene s;
    s.input.InjectKeyDown(Key::Right);
    s.Press(kCentre);
    s.DragTo(kCentre + Vector2(kRadius, 0));
    // Key and drag both push right here, so after switching off, a 0 proves that neither of them
    // is read any more.
    ASSERT_EQ(s.joystick.Horizontal(), 1.0f);

    // The checks that follow run without a frame in between, so disabling itself must end the
    // press and put the handle back.
    s.joystick.SetEnabled(false);
    EXPECT_FALSE(s.joystick.IsActiveAndEnabled());
    EXPECT_FALSE(s.joystick.isPressed());
    EXPECT_EQ(s.joystick.Horizontal(), 0.0f) << "neither the drag nor the keys count";
    ExpectNear(s.knob.anchoredPosition(), Vector2(0.0f), "handle back at the centre");

    s.joystick.SetEnabled(true);
    // Dragged left while the right key is held: a revived press would read -1, so the 1 below can
    // only come from the key.
    s.DragTo(kCentre - Vector2(kRadius, 0));  // the old press, still held, does not come back
    EXPECT_FALSE(s.joystick.isPressed());
    EXPECT_EQ(s.joystick.Horizontal(), 1.0f) << "the keys again";

    // Deactivating the object must silence the control just as disabling the component did, with
    // the key still held.
    s.base.gameObject().SetActive(false);
    EXPECT_FALSE(s.joystick.IsActiveAndEnabled());
    EXPECT_EQ(s.joystick.Horizontal(), 0.0f);
}

}  // namespace
}  // namespace engine
