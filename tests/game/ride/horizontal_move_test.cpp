// Steering the car: the band rules at both boundaries (one frame a case), an overshoot that only a
// push back undoes, world x under a parent, a partial deflection, and the cases that keep the car
// still.
#include "game/ride/horizontal_move.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

#include "engine/input/key.h"
#include "tests/game/ride/ride_fixture.h"

namespace game {
namespace {

using engine::Key;
using engine::Vector3;

// moveSpeed 6 at 60 frames a second: a full push moves the car 0.1 a frame.
constexpr float kStep = 0.1f;

// The car and its steering component are built as members, so they exist when the constructor body
// sets the speed and a band of -1 to 1. A test then arranges its start state, calls Load and
// drives frames through Push, reading the result back with X.
class Steering : public testing::RideTest {
protected:
    Steering() {
        move.joystick = &joystick;
        move.moveSpeed = 6.0f;
        move.leftBoundary = -1.0f;
        move.rightBoundary = 1.0f;
    }
    /// Holds `key` (or nothing) for `frames` frames.
    void Push(std::optional<Key> key, int frames = 1) {
        // The key goes down once and stays down for the whole run of frames. It is let go after
        // the last frame with no frame in between, so the next Push starts with its own key alone.
        if (key) input.InjectKeyDown(*key);
        for (int i = 0; i < frames; ++i) Frame();
        if (key) input.InjectKeyUp(*key);
    }
    // World x, not local x: the two differ once the car has a parent, and the band is judged on
    // this one.
    float X() const { return car.transform().position().x; }

    engine::GameObject& car = scene.CreateObject("Car");
    // Must stay below car, because members are initialised in the order they are declared.
    HorizontalMove& move = car.AddComponent<HorizontalMove>();
};

struct BandCase {
    const char* name;
    // World x before the frame; it may lie on a boundary or outside the band.
    float startX;
    std::optional<Key> push;
    float endX;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

class BandRules : public Steering, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandRules, MoveOrStayForOneFrame) {
    const BandCase& c = GetParam();
    car.transform().SetPosition(Vector3(c.startX, 0.5f, -3.0f));
    Load();
    Push(c.push);
    EXPECT_NEAR(X(), c.endX, 1e-5f);
    // Compared exactly, since steering may change x alone and must hand y and z back untouched.
    EXPECT_EQ(car.transform().position().y, 0.5f);
    EXPECT_EQ(car.transform().position().z, -3.0f);
}

// A push is refused only when the car is at or beyond the boundary it pushes towards: from -1.0,
// left stays at -1.0 and right gives -0.9. The check looks at the position before the step, so
// 0.95 pushed right lands on 1.05 rather than on 1.0.
INSTANTIATE_TEST_SUITE_P(
    Steering, BandRules,
    ::testing::Values(BandCase{"InsideRight", 0.0f, Key::Right, kStep},
                      BandCase{"InsideLeft", 0.0f, Key::Left, -kStep},
                      BandCase{"InsideReleased", 0.0f, std::nullopt, 0.0f},
                      BandCase{"AtLeftPushedLeft", -1.0f, Key::Left, -1.0f},
                      BandCase{"AtLeftPushedRight", -1.0f, Key::Right, -1.0f + kStep},
                      BandCase{"AtLeftReleased", -1.0f, std::nullopt, -1.0f},
                      BandCase{"BeyondLeftPushedLeft", -1.3f, Key::Left, -1.3f},
                      BandCase{"BeyondLeftPushedRight", -1.3f, Key::Right, -1.3f + kStep},
                      BandCase{"AtRightPushedRight", 1.0f, Key::Right, 1.0f},
                      BandCase{"AtRightPushedLeft", 1.0f, Key::Left, 1.0f - kStep},
                      BandCase{"BeyondRightReleased", 1.3f, std::nullopt, 1.3f},
                      BandCase{"BeyondRightPushedLeft", 1.3f, Key::Left, 1.3f - kStep},
                      BandCase{"LastStepInsideIsNotClamped", 0.95f, Key::Right, 0.95f + kStep},
                      BandCase{"LastStepInsideLeftIsNotClamped", -0.95f, Key::Left, -0.95f - kStep}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Steering, OvershootComesBackOnlyWhenPushedBack) {
    car.transform().SetPosition(Vector3(0.95f, 0.0f, 0.0f));
    Load();
    // The first of the five frames goes from 0.95 to 1.05; the other four start beyond 1.0 and are
    // refused.
    Push(Key::Right, 5);
    EXPECT_NEAR(X(), 1.05f, 1e-5f) << "one step past the boundary, then no further";
    Push(Key::Left);
    EXPECT_NEAR(X(), 0.95f, 1e-5f);
    Push(Key::Left, 3);
    EXPECT_NEAR(X(), 0.65f, 1e-5f);
}

TEST_F(Steering, BandIsOnWorldX) {
    engine::GameObject& rail = scene.CreateObject("Rail");
    rail.transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    // The car takes the rail's offset: local x 0, world x 10. Local x would be inside the band, so
    // a check on it would let the push to the right through.
    car.transform().SetParent(&rail.transform(), false);
    Load();
    Push(Key::Right);
    EXPECT_NEAR(X(), 10.0f, 1e-5f) << "world x 10 is beyond the right boundary";
    Push(Key::Left);
    EXPECT_NEAR(X(), 10.0f - kStep, 1e-5f);
    EXPECT_NEAR(car.transform().localPosition().x, -kStep, 1e-5f);
}

TEST_F(Steering, PartialDeflectionMovesInProportion) {
    Load();
    HoldStick(0.5f);
    Run(10 * testing::kFrame);
    // Ten frames at half of 0.1 make 0.5, well short of the boundary, so the band plays no part.
    EXPECT_NEAR(X(), 10 * 0.5f * kStep, 1e-4f);
}

struct StillCase {
    const char* name;
    // Runs before Load, so the component starts its first frame already in this state.
    std::function<void(HorizontalMove&, engine::OnScreenJoystick&)> setup;
};

void PrintTo(const StillCase& c, std::ostream* os) {
    *os << c.name;
}

class StaysStill : public Steering, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StaysStill, WhateverThePush) {
    GetParam().setup(move, joystick);
    Load();
    // The two counts differ on purpose: with equal pushes, a car that did move could return to 0
    // and pass.
    Push(Key::Right, 10);
    Push(Key::Left, 5);
    EXPECT_EQ(X(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Steering, StaysStill,
    ::testing::Values(
        StillCase{"JoystickObjectInactive",
                  [](HorizontalMove&, engine::OnScreenJoystick& j) { j.gameObject().SetActive(false); }},
        StillCase{"JoystickDisabled",
                  [](HorizontalMove&, engine::OnScreenJoystick& j) { j.SetEnabled(false); }},
        StillCase{"SteeringDisabled",
                  [](HorizontalMove& m, engine::OnScreenJoystick&) { m.SetEnabled(false); }},
        StillCase{"NoJoystick", [](HorizontalMove& m, engine::OnScreenJoystick&) { m.joystick = nullptr; }},
        StillCase{"MoveSpeedZero", [](HorizontalMove& m, engine::OnScreenJoystick&) { m.moveSpeed = 0.0f; }},
        StillCase{"NoSceneValues",
                  [](HorizontalMove& m, engine::OnScreenJoystick&) {
                      // With both boundaries at 0 as well, the car stands on each of them from the
                      // start.
                      m.moveSpeed = 0.0f;
                      m.leftBoundary = 0.0f;
                      m.rightBoundary = 0.0f;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
