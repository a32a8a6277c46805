/*
 * Counts props as they enter the trigger, pays for them in settlements of the stored money total,
 * and ends the level on a timer. Each enable schedules the droop and then the clearing, which may
 * empty the container and always goes on to NextLevel, where the box switches itself off until the
 * next unload. The counters live on the component and carry over between levels, while prices,
 * total and pending amount are read from the settings store whenever they are needed.
 */
#include "game/ride/box.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/player_lookup.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/economy/money.h"
#include "game/services/video_manager.h"

namespace game {

using engine::Log;
using engine::TweenService;
using engine::Vector3;

namespace {
constexpr float kLetPropGoDelay = 1.0f;
constexpr float kClearDelay = 3.0f;
constexpr int32_t kCoinAmount = 300;
constexpr int32_t kCoinType = 0;
constexpr int32_t kCoinSpeed = 2;
constexpr int32_t kPropsPerSettlement = 5;
constexpr float kCountUpSeconds = 1.0f;
/// The container moves out to this local z, and comes back in from this world x.
constexpr float kOutZ = 4.0f;
constexpr float kBackInFromX = -2.0f;
constexpr float kContainerMoveSeconds = 1.0f;
}  // namespace

Box::Box() {
    DeclareReference(&Box::coinTweenPanel);
    DeclareReference(&Box::mainCam);
    DeclareReference(&Box::moneyEndPos);
    DeclareReference(&Box::totalMoneyText);
    DeclareReference(&Box::playerAnim);
    // Invoke in OnEnable finds the two steps by these names, so both places must be changed
    // together.
    DeclareMethod("LetPropGo", &Box::LetPropGo);
    DeclareMethod("ClearTheBox", &Box::ClearTheBox);
}

void Box::Start() {
    mainCam = engine::Camera::main(scene());
    totalMoney = Read(engine::Settings::Of(scene()), PrefKeys::TotalMoney);
    // Taken while the container is still at rest, because the emptying brings it back to exactly
    // this point.
    if (const engine::Transform* boxContainer = container()) initialBoxPos = boxContainer->position();
    playerAnim = FindPlayer(*this, PlayerNeeds::Animator).animator;
    if (!mainCam) Log::Warning("Box '{}': no main camera; coins start from the screen's corner", name());
}

void Box::OnEnable() {
    Invoke("LetPropGo", kLetPropGoDelay);
    Invoke("ClearTheBox", kClearDelay);
}

void Box::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(scene_names::kProp)) return;
    engine::GameObject& prop = other.gameObject();
    const Vector3 screen = mainCam ? mainCam->WorldToScreenPoint(prop.transform().position()) : Vector3(0.0f);
    if (CoinTweenPanel* panel = coinTweenPanel.get())
        panel->ShowSingleCoin(screen, moneyEndPos.get(), kCoinAmount, kCoinType, kCoinSpeed);
    ++propNum;
    // With the new tag the prop fails the check at the top, so bouncing out and in again does not
    // count it twice.
    prop.SetTag(std::string(scene_names::kOldProp));
    ++a;
    // Both counters already include this prop, so the fifth settles with 5 counted and the tenth
    // with 10.
    if (a % kPropsPerSettlement == 0) SettleMoney();
}

float Box::SettlementFor(int32_t counted) const {
    const engine::SettingsStore& store = engine::Settings::Of(scene());
    const float onePropValue = Read(store, PrefKeys::OnePropValue);
    const float propPriceRatio = Read(store, PrefKeys::PropPriceRatio);
    // With a value of 2 and a ratio of 1.5, 10 counted props give 2 x (1.5 x 10) = 30. PayFor and
    // SettleMoney share this formula, so forecast and payment round alike while the stored prices
    // stay the same.
    return onePropValue * (propPriceRatio * static_cast<float>(counted));
}

int32_t Box::PayFor(int32_t props) const {
    int32_t pay = 0;
    for (int32_t next = 1; next <= props; ++next) {
        // Replays the counting without changing it. With a and propNum at 3 and 8 props to come,
        // next = 2 and next = 7 settle, for 5 and 10 props; the result is the sum of both. Zero or
        // fewer props give 0.
        if ((a + next) % kPropsPerSettlement == 0)
            pay = AddMoney(pay, MoneyFromFloat(SettlementFor(propNum + next)));
    }
    return pay;
}

void Box::SettleMoney() {
    engine::SettingsStore& store = engine::Settings::Of(scene());
    // What it reads and what it writes are one step of the store: a purchase (or another game on the
    // same folder) cannot come in between and be overwritten.
    const engine::SettingsStore::Batch settlement(store);
    const float pay = SettlementFor(propNum);
    money = MoneyFromFloat(pay);
    // 2147483648 is 2 to the 31st, the first float above the int32_t range, hence >= at the top;
    // its negative still fits, hence < at the bottom.
    if (std::isnan(pay) || pay >= 2147483648.0f || pay < -2147483648.0f)
        Log::Warning("Box: a settlement of {} is beyond the money range; {} paid", pay, money);
    totalMoney = Read(store, PrefKeys::TotalMoney);
    const int32_t newTotal = AddMoney(totalMoney, money);
    // The sum is checked in 64 bits, as in 32 it could overflow itself; a difference means
    // AddMoney stopped at a limit.
    if (static_cast<int64_t>(newTotal) != static_cast<int64_t>(totalMoney) + money)
        Log::Warning("Box: the money total stops at {}; {} + {} does not fit", newTotal, totalMoney, money);

    // Only the display counts up: the store gets the full new total at once below, and the next
    // settlement reads it from there, not from a half-finished count.
    TweenService::Of(scene())
        .To([this] { return totalMoney; },
            [this](int32_t shown) {
                totalMoney = shown;
                if (engine::Text* label = totalMoneyText.get()) label->text = std::to_string(shown);
            },
            newTotal, kCountUpSeconds)
        .SetTarget(gameObject());
    // The payment and what it pays off of the catch's pending amount are saved together.
    Write(store, PrefKeys::TotalMoney, newTotal);
    // A pending 90 with 30 paid leaves 60, and paying more than was pending leaves 0. The amount
    // is widened before the minus because the lowest int32_t has no positive counterpart.
    if (const int32_t pending = Read(store, PrefKeys::PendingMoney); pending != 0)
        Write(store, PrefKeys::PendingMoney, std::max(0, AddMoney(pending, -int64_t{money})));
}

void Box::LetPropGo() {
    if (engine::Animator* animator = playerAnim.get()) animator->SetBool("isDroop", true);
}

void Box::ClearTheBox() {
    EventCenter::Broadcast(MyEventType::ResetDragPosition);
    engine::Transform* boxContainer = container();
    // With a MaxPropNum of 50, the 50th prop leaves the box full and the 51st has it emptied at
    // the level's end.
    if (propNum > MaxPropNum && boxContainer != nullptr) {
        TweenService& tweens = TweenService::Of(scene());
        // The emptying step holds what it needs itself: it runs while the box is inactive.
        tweens.LocalMoveZ(*boxContainer, kOutZ, kContainerMoveSeconds)
            .OnComplete([&tweens, &scene = scene(),
                         boxContainer = engine::Ref<engine::Transform>(boxContainer), home = initialBoxPos] {
                engine::Transform* moved = boxContainer.get();
                if (moved == nullptr) return;
                // Restores y and z at once, undoing the move out, so the way back home runs along
                // x alone.
                moved->SetPosition(Vector3(kBackInFromX, home.y, home.z));
                tweens.Move(*moved, home, kContainerMoveSeconds);
                // Stops at 1 to spare the first child, and runs from the last down so that
                // removing a child cannot shift one still to be visited.
                for (int i = moved->childCount() - 1; i >= 1; --i)
                    scene.Destroy(moved->GetChild(i)->gameObject());
                Log::Info("太多");
            });
    }
    VideoManager::ShowInter();
    // Runs whether or not the box is emptied, and does not wait for the container's two moves.
    NextLevel();
}

void Box::NextLevel() {
    // The level's settlements are over: what they did not pay (a prop that missed the box) is not owed.
    engine::SettingsStore& store = engine::Settings::Of(scene());
    if (Read(store, PrefKeys::PendingMoney) != 0) Write(store, PrefKeys::PendingMoney, int32_t{0});
    EventCenter::Broadcast(MyEventType::ShowStartPanel);
    EventCenter::Broadcast(MyEventType::ShowUpgradePanel, true);
    EventCenter::Broadcast(MyEventType::MoveCamera, 0);
    EventCenter::Broadcast(MyEventType::CompareMoney);
    Log::Info("比较金额");
    // Comes last, so the broadcasts go out while the box is still active; the next activation runs
    // OnEnable and with it the two delays again.
    gameObject().SetActive(false);
}

}  // namespace game
