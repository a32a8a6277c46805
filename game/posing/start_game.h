#pragma once
// StartGame: the start button of the start panel. It starts each level.
//
// The button on its own object runs two listeners per press, both added when StartGame is created, in
// this order: the click step (ClickStep: the posing stage is announced with the stored level), then
// StartPlay (the start panel closes). The click step goes first so that every listener of its seven
// broadcasts runs while the start button is still showing; StartPlay then hides the button last. The
// scene binds nothing else to the button.
//
// Each time the button is shown (at load and after every level, through ShowStartPanel) its label
// pulses, the character's animator is reset ("isStaticIdle" false, speed 1) and the IK weight is
// sent back to 0.
#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "game/core/game_component.h"

namespace game {

class StartGame : public GameComponent {
public:
    StartGame();
    /// The click step: reads "NowLevel" once and broadcasts MoveCamera(1), ShowImage(level),
    /// ShowTargetPoints(level), ShowBodySpheres(level), OpenCircleCollider2D(true), SetIKWeight(1),
    /// OpenCameraTrigger, in this order, then logs "点击开始按钮". Uses no field of a StartGame.
    static void ClickStep(engine::Scene& scene);

    /// Handler of ShowStartPanel: shows the start button again.
    void Show();
    /// Closes the start panel when play begins: hides the upgrade panel, enables the character's IK
    /// rig, hides the start button and sets "isStaticIdle".
    void StartPlay();

    engine::Ref<engine::Transform> _text;  // the button's first child, the label that pulses
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Animator> playerAnim;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace game
