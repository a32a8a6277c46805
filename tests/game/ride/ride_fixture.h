#pragma once
// A loaded scene for the steering: screen, input, UI, tweens, a canvas with the on-screen joystick
// (a 200 × 200 base centred at (270, 300) with its handle), and helpers to hold the arrow keys or
// hold the joystick at a deflection. The event center is emptied before and after each test.
#include <gtest/gtest.h>

#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/event_center.h"

namespace game::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class RideTest : public ::testing::Test {
protected:
    static constexpr engine::Vector2 kStickCentre{270.0f, 300.0f};
    static constexpr float kStickRadius = 100.0f;

    RideTest() { GameState::Of(scene); }
    ~RideTest() override { scene.Shutdown(); }

    /// Finishes the layout: call after adding the objects of the test.
    void Load() {
        scene.Load();
        Frame();
    }
    void Frame() { scene.Frame(kFrame); }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) Frame();
    }
    /// Presses the joystick's centre and drags it to `deflection` × its radius along x.
    void HoldStick(float deflection) {
        input.InjectPointerDown(kStickCentre);
        input.InjectPointerMove(kStickCentre + engine::Vector2(deflection * kStickRadius, 0.0f));
    }

    engine::Scene scene;
    engine::Screen& screen = scene.AddService<engine::Screen>(540, 1200);
    engine::Input& input = scene.AddService<engine::Input>(scene);
    engine::UiSystem& ui = scene.AddService<engine::UiSystem>(scene);
    engine::TweenService& tweens = scene.AddService<engine::TweenService>(scene);
    engine::Canvas& canvas =
        engine::CreateUiObject(scene, "Canvas").gameObject().AddComponent<engine::Canvas>();
    engine::OnScreenJoystick& joystick = MakeJoystick();

private:
    engine::OnScreenJoystick& MakeJoystick() {
        engine::OnScreenJoystick& made =
            engine::CreateOnScreenJoystick(scene, "Joystick", canvas.transform(), 2.0f * kStickRadius);
        engine::RectTransform& base = *made.GetComponent<engine::RectTransform>();
        base.SetAnchors(engine::Vector2(0.0f), engine::Vector2(0.0f));
        base.SetAnchoredPosition(kStickCentre);
        return made;
    }
};

}  // namespace game::testing
