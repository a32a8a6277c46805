#pragma once
// Box: where the caught props turn into money. It sits on the box's trigger volume (tagged "Box"); its
// parent, the box container, holds the props, and the container's first child is the part of the box
// that the emptying keeps.
//
// The box is active from the unload until its level ends, 3 s later. A prop is counted once (it is
// retagged "OldProp"), and every fifth count settles into "TotalMoney". The counters are never reset:
// each settlement pays for every prop counted in the run, not for the last five, which is how the game
// has always paid and what its prices are balanced for. The stored total is read again at each
// settlement, so that money spent between levels stays spent; money never wraps (money.h).
//
// The level moves on at the unload, before the catch is paid. So that a run killed in between loses
// nothing, CountDown saves what the catch will pay (PayFor) as "PendingMoney" with the level; each
// settlement pays its part off in the batch that writes "TotalMoney" (apart, a kill between the two
// writes would pay the catch twice), and the level's end clears what a prop that missed the box left.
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
