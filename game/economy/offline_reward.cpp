/*
 * Computes the offline payout once, in Start, and leaves it in offlineRewardMoney and on the
 * panel's two texts. Start first settles what happens once per launch (the pop and the first-run
 * mark), then reads the clock and the saved time. GetDeltaMinutes turns the two readings into
 * minutes, and Payout turns the capped minutes and the wallet's level into money. The launch flag
 * lives in a GameState part rather than in the component, so a later panel of the same game state
 * finds it already cleared.
 */
#include "game/economy/offline_reward.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "game/core/game_state.h"
#include "game/core/pref_keys.h"
#include "game/economy/data_manager.h"
#include "game/economy/money.h"

namespace game {
namespace {

constexpr float kPopPeak = 1.2f;
constexpr float kPopUpTime = 0.3f;
constexpr float kPopSettleTime = 0.2f;
constexpr int32_t kMinutesPerHour = 60;
constexpr int32_t kMoneyFactor = 6;

// The money of `minutes` offline at offline level `level`: float arithmetic in this order, truncated,
// then times 6, held within the 32-bit range.
int32_t Payout(int32_t level, int32_t minutes) {
    // Level 1 and 3 minutes: 1.1 * 3 * 2 = 6.6, truncated to 6, pays 36. Multiplying by 6 before
    // truncating would give 39.
    const float rate = static_cast<float>(level) * 0.1f + 1.0f;
    const int32_t doubled = MoneyFromFloat(rate * static_cast<float>(minutes) * 2.0f);
    // The product is formed in 64 bits, so it cannot overflow before AddMoney clamps it.
    return AddMoney(0, static_cast<int64_t>(doubled) * kMoneyFactor);
}

}  // namespace

OfflineReward::OfflineReward() {
    DeclareReference(&OfflineReward::dataManager);
    DeclareReference(&OfflineReward::timerText);
    DeclareReference(&OfflineReward::buttonText);
}

void OfflineReward::ClaimOfflineMoney() {
    gameObject().SetActive(false);
}

int32_t OfflineReward::GetDeltaMinutes(LocalDateTime startTimer, LocalDateTime endTimer) {
    const int64_t micros = MicrosecondsBetween(startTimer, endTimer);
    // The absolute value makes the order of the arguments irrelevant; 119 s either way gives 1.
    const double minutes = std::trunc(std::abs(static_cast<double>(micros)) /
                                      static_cast<double>(LocalDateTime::kMicrosecondsPerMinute));
    // Year 1 to year 9999 is about 5.3e9 minutes: more than a 32-bit count holds.
    constexpr double kTop = std::numeric_limits<int32_t>::max();
    // The comparison comes before the cast because converting a double beyond the 32-bit range is
    // undefined.
    return minutes >= kTop ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(minutes);
}

namespace {
// Whether this launch's first panel has started yet.
struct LaunchFlags {
    bool isNoDestroyHandler = true;
};
}  // namespace

bool OfflineReward::isNoDestroyHandler() {
    GameState* game = GameState::Current();
    // With no current game state no panel can have cleared the flag, so the answer is true.
    return game == nullptr || game->Get<LaunchFlags>().isNoDestroyHandler;
}

void OfflineReward::Start() {
    engine::SettingsStore& store = engine::Settings::Of(scene());
    firstTimeRun = Read(store, PrefKeys::IsFirstTimeRun);
    // Bound by reference, so the assignment below clears the shared flag and not a local copy.
    bool& isNoDestroyHandler = GameState::Of(scene()).Get<LaunchFlags>().isNoDestroyHandler;
    if (isNoDestroyHandler) {
        // Tests the value read before the mark is written below: a store not yet marked gets the
        // mark on this start, but no pop.
        if (firstTimeRun == 1) {
            auto& tweens = engine::TweenService::Of(scene());
            engine::Transform& panel = transform();
            tweens.Scale(panel, kPopPeak, kPopUpTime).OnComplete([&tweens, &panel] {
                tweens.Scale(panel, 1.0f, kPopSettleTime);
            });
        }
        Write(store, PrefKeys::IsFirstTimeRun, int32_t{1});
        isNoDestroyHandler = false;
    }

    currentTime = LocalDateTime::Now(scene());
    engine::Log::Info("程序开始时间：" + currentTime.ToString());

    const std::string text = Read(store, PrefKeys::TheLastRunTime);
    // "0" stands for no saved time; returning here leaves the reward and both texts untouched.
    if (text == "0") {
        engine::Log::Info("最后一次记录的时间为：" + text);
        return;
    }
    if (const std::optional<LocalDateTime> saved = LocalDateTime::ParseExact(text)) theLastRunTime = *saved;

    // One minute more than whole minutes away (the top of the count, from year 1 to 9999, stays there).
    const int32_t away = GetDeltaMinutes(theLastRunTime, currentTime);
    int32_t minutes = away < std::numeric_limits<int32_t>::max() ? away + 1 : away;
    engine::Log::Info("theLastRunTime" + theLastRunTime.ToString());
    // The added minute counts toward the cap, so 239 whole minutes away already reach 240.
    if (minutes > kMaxMinutes) minutes = kMaxMinutes;

    // Without a wallet, level 0 gives a rate of 1.0, so the full 240 minutes pay 2880.
    const int32_t level = dataManager ? dataManager->offline.level : 0;
    offlineRewardMoney = Payout(level, minutes);

    const int32_t hours = minutes / kMinutesPerHour;
    // 125 minutes show as "2 H 5 Min".
    const int32_t rest = minutes - hours * kMinutesPerHour;
    if (timerText) timerText->text = std::to_string(hours) + " H " + std::to_string(rest) + " Min";
    if (buttonText) buttonText->text = std::to_string(offlineRewardMoney);
    engine::Log::Info("待机总时间差(分钟)：" + std::to_string(minutes) + "（" + std::to_string(hours) +
                      "小时" + std::to_string(rest) + "分钟），待机奖励：" +
                      std::to_string(offlineRewardMoney));
}

}  // namespace game
