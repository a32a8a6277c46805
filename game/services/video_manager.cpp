/*
 * Connects the ad client's notifications to the game and spaces interstitials out in time.
 * ShowInter and ShowReward put the caller's action in the scene's state, start the timer and ask
 * the client to show; a later notification takes the action out and runs it, while Update counts
 * the timer down. Loading runs beside this, each step started by a notification: initialization
 * requests both ads, a loaded banner is displayed, and a shown interstitial requests the next.
 */
#include "game/services/video_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/ad_network.h"
#include "game/core/game_state.h"

namespace game {

namespace {

engine::AdNetwork& Client() {
    return engine::AdNetwork::Current();
}

}  // namespace

struct VideoManager::State {
    std::function<void()> _onRewarded;
    std::function<void()> _onInterClosed;
    // Seconds until ShowInter may show again. It starts at 0, so the first interstitial does not
    // wait.
    float _showTimer = 0.0f;
    float _showInterval = 15.0f;
};

VideoManager::State* VideoManager::state() {
    GameState* game = GameState::Current();
    return game ? &game->Get<State>() : nullptr;
}

VideoManager::VideoManager() = default;

void VideoManager::Start() {
    GameState::Of(scene());
    engine::AdNetworkEvents& events = Client().events();
    Connect(events.interstitialAdLoadFailed, &VideoManager::InterstitialAdLoadFailedEvent);
    Connect(events.bannerAdLoadFailed, &VideoManager::BannerAdLoadFailedEvent);
    Connect(events.interstitialAdShowSucceeded, &VideoManager::InterstitialAdShowSucceededEvent);
    Connect(events.sdkInitializationCompleted, &VideoManager::SdkInitializationCompletedEvent);
    Connect(events.bannerAdLoaded, &VideoManager::BannerAdLoadedEvent);
    // The actions kept by ShowInter and ShowReward run on these.
    Connect(events.interstitialAdClosed, &VideoManager::InterstitialAdClosedEvent);
    Connect(events.interstitialAdShowFailed, &VideoManager::InterstitialAdShowFailedEvent);
    Connect(events.rewardedVideoAdRewarded, &VideoManager::RewardedVideoAdRewardedEvent);
}

void VideoManager::Update() {
    State& s = GameState::Of(scene()).Get<State>();
    // Clamped at 0: with 0.01 s left, a frame of 0.016 s ends on 0, not on -0.006.
    if (s._showTimer > 0.0f) s._showTimer = std::max(s._showTimer - time().unscaledDeltaTime(), 0.0f);
}

void VideoManager::ShowInter(std::function<void()> onInterClosed) {
    State* s = state();
    if (s == nullptr || s->_showTimer > 0.0f) return;
    // Stored before the ready check, so a call that shows nothing still replaces an action that
    // was waiting.
    s->_onInterClosed = std::move(onInterClosed);
    if (!Client().isInterstitialReady()) return;
    // The gate shuts when the show is requested; a show that then fails does not reopen it.
    s->_showTimer = s->_showInterval;
    Client().showInterstitial();
}

void VideoManager::ShowReward(std::function<void()> onRewarded) {
    State* s = state();
    if (s == nullptr) return;
    s->_onRewarded = std::move(onRewarded);
    if (!Client().isRewardedVideoAvailable()) return;
    s->_showTimer = s->_showInterval;
    Client().showRewardedVideo();
}

void VideoManager::TryReward(std::function<void()> action) {
    // The wrapper is never empty, even when action is, so the log line is still written and
    // hasOnRewarded() reports true while it waits.
    ShowReward([action = std::move(action)] {
        engine::Log::Info("播放激励视频");
        if (action) action();
    });
}

void VideoManager::ShowBanner() {
    Client().displayBanner();
}

void VideoManager::ToLoadInter() {
    Client().loadInterstitial();
}

void VideoManager::ToLoadBanner() {
    Client().loadBanner(engine::BannerSize::Banner(), engine::BannerPosition::Bottom);
}

void VideoManager::SdkInitializationCompletedEvent() {
    ToLoadInter();
    ToLoadBanner();
    engine::Log::Info("初始化成功!");
}

void VideoManager::BannerAdLoadedEvent() {
    ShowBanner();
}

void VideoManager::BannerAdLoadFailedEvent(const engine::AdError& error) {
    engine::Log::Info(error.ToString());
}

void VideoManager::InterstitialAdLoadFailedEvent(const engine::AdError& error) {
    engine::Log::Info(error.ToString());
}

void VideoManager::InterstitialAdShowSucceededEvent() {
    ToLoadInter();
}

void VideoManager::InterstitialAdClosedEvent() {
    // Taken before it runs: it runs once, and it may ask for the next ad.
    State* s = state();
    if (s == nullptr) return;
    const std::function<void()> action = std::exchange(s->_onInterClosed, {});
    if (action) action();
}

void VideoManager::InterstitialAdShowFailedEvent(const engine::AdError& /*error*/) {
    // Treated as a close: the waiting action runs and its slot is emptied, so a later close cannot
    // run it again.
    InterstitialAdClosedEvent();
}

void VideoManager::RewardedVideoAdRewardedEvent() {
    State* s = state();
    if (s == nullptr) return;
    // Emptied before the call, so an action that calls ShowReward again does not lose the new
    // action it stores.
    const std::function<void()> action = std::exchange(s->_onRewarded, {});
    if (action) action();
}

float VideoManager::showTimer() {
    const State* s = state();
    return s ? s->_showTimer : 0.0f;
}
float VideoManager::showInterval() {
    const State* s = state();
    // Without a scene the default comes from a fresh State, so the 15 is written in one place
    // only.
    return s ? s->_showInterval : State{}._showInterval;
}
bool VideoManager::hasOnInterClosed() {
    const State* s = state();
    return s && s->_onInterClosed;
}
bool VideoManager::hasOnRewarded() {
    const State* s = state();
    return s && s->_onRewarded;
}

}  // namespace game
