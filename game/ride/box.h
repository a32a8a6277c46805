#pragma once
// Box: the box the props end in, where they turn into money. It sits on the box's trigger volume (the
// object tagged "Box"); its parent is the box container, which holds the props dropped in and whose
// first child is the part of the box that always stays.
//
// The box is inactive between levels; the unload activates it. Each time it is enabled it schedules
// "LetPropGo" (1 s: the character's "isDroop") and "ClearTheBox" (3 s: the end of the level). While it
// is active, every collider tagged "Prop" that enters the volume is counted once (it is tagged
// "OldProp" from then on), flies one coin from its screen point to `moneyEndPos`, and every fifth
// prop counted settles the money:
//
//     money = OnePropValue x (PropPriceRatio x propNum)     (32-bit floats, truncated toward zero)
//     "TotalMoney" = stored "TotalMoney" + money            (written at once; the label counts up in 1 s)
//
// propNum and the every-fifth counter `a` grow for the whole run and are never reset, so each
// settlement pays for every prop counted since the box was created. The stored total is re-read at
// each settlement, so money spent on upgrades between levels stays spent. Money never wraps: the
// product is clamped to the 32-bit range before it is truncated, and the total stops at
// 2 147 483 647 (a warning line says so).
//
// The level moves on ("NowLevel", written by CountDown) before the box has paid for its catch; so that
// a run killed in between loses nothing, CountDown saves what the catch will pay (`PayFor`) as
// "PendingMoney" in the same batch as the level, each settlement pays its part off in the batch that
// writes "TotalMoney", and NextLevel clears what is left (a prop that missed the box pays nothing).
//
// ClearTheBox broadcasts ResetDragPosition, sends the container out (local z to 4 in 1 s) when more
// than MaxPropNum props have been counted, asks for an interstitial, then NextLevel broadcasts
// ShowStartPanel, ShowUpgradePanel(true), MoveCamera(0) and CompareMoney, writes "比较金额" and
// deactivates the box. The emptying step at the end of the container's move puts it at world x -2,
// slides it back to where it stood in 1 s, destroys every child of the container but the first and
// writes "太多".
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/trigger_receiver.h"
#include "engine/ui/text.h"
#include "game/core/game_component.h"
#include "game/economy/coin_tween_panel.h"

namespace game {

class Box : public GameComponent, public engine::TriggerReceiver {
public:
    Box();

    /// Set by the scene: the coin flight panel.
    engine::Ref<CoinTweenPanel> coinTweenPanel;
    /// The main camera, found before the first frame.
    engine::Ref<engine::Camera> mainCam;
    /// Set by the scene: where the coins fly to, at the money display.
    engine::Ref<engine::Transform> moneyEndPos;
    /// Props counted since the box was created; never reset.
    int32_t propNum = 0;
    /// Set by the scene: the money display the settlement counts up.
    engine::Ref<engine::Text> totalMoneyText;
    /// The amount of the last settlement.
    int32_t money = 0;
    /// The money total as shown during the count-up.
    int32_t totalMoney = 0;
    /// Set by the scene: the largest number of counted props that does not empty the box.
    int32_t MaxPropNum = 0;
    /// World position of the box container before the first frame.
    engine::Vector3 initialBoxPos{0.0f};
    /// The character's animator (the object tagged "Player"), found before the first frame.
    engine::Ref<engine::Animator> playerAnim;
    /// Props counted since the box was created, for the every-fifth-prop rule; never reset.
    int32_t a = 0;

    /// The settlement: pays for every prop counted so far into "TotalMoney".
    void SettleMoney();
    /// What the settlements of the next `props` props to be counted will pay, with the stored prop
    /// value and ratio of now.
    [[nodiscard]] int32_t PayFor(int32_t props) const;
    /// Scheduled 1 s after each enable: the character droops.
    void LetPropGo();
    /// Scheduled 3 s after each enable: ends the level.
    void ClearTheBox();
    /// The end of the level's broadcasts; deactivates the box.
    void NextLevel();

    /// The counting step.
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnEnable() override;
    void Start() override;

private:
    /// What a settlement with `counted` props counted pays, before it is made money: OnePropValue x
    /// (PropPriceRatio x counted) in 32-bit floats, read from the store now.
    [[nodiscard]] float SettlementFor(int32_t counted) const;

    /// The box container: the box's parent.
    [[nodiscard]] engine::Transform* container() const { return transform().parent(); }
};

}  // namespace game
