/*
 * Passes the game's ad requests to the client and the client's answers back to the game. ShowInter
 * and ShowReward each park one action in the shared state before asking for an ad; the close,
 * show-failure and reward handlers take it out and run it. Loading is driven by the notifications
 * instead, each handler asking for the next step. Start must have subscribed the handlers before
 * any of this can answer.
 */
#include "game/services/video_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/ad_network.h"

namespace game {

namespace {

engine::AdNetwork& Client() {
    return engine::AdNetwork::Current();
}

}  // namespace

struct VideoManager::State {
    std::function<void()> _onRewarded;
    std::function<void()> _onInterClosed;
    float _showTimer = 0.0f;
    float _showInterval = 15.0f;
};

VideoManager::State& VideoManager::state() {
    static State state;
    return state;
}

VideoManager::VideoManager() = default;

void VideoManager::ResetForTests() {
    state() = State{};
}

void VideoManager::Start() {
    // The handlers are static and work on class state, so they need no particular manager object.
    engine::AdNetworkEvents& events = Client().events();
    events.interstitialAdLoadFailed.Subscribe(&VideoManager::InterstitialAdLoadFailedEvent);
    events.bannerAdLoadFailed.Subscribe(&VideoManager::BannerAdLoadFailedEvent);
    events.interstitialAdShowSucceeded.Subscribe(&VideoManager::InterstitialAdShowSucceededEvent);
    events.sdkInitializationCompleted.Subscribe(&VideoManager::SdkInitializationCompletedEvent);
    events.bannerAdLoaded.Subscribe(&VideoManager::BannerAdLoadedEvent);
    // The actions kept by ShowInter and ShowReward run on these.
    events.interstitialAdClosed.Subscribe(&VideoManager::InterstitialAdClosedEvent);
    events.interstitialAdShowFailed.Subscribe(&VideoManager::InterstitialAdShowFailedEvent);
    events.rewardedVideoAdRewarded.Subscribe(&VideoManager::RewardedVideoAdRewardedEvent);
}

void VideoManager::Update() {
    State& s = state();
    // Stops at exactly 0: with 0.01 s left, a 0.016 s frame gives 0 rather than a negative time.
    if (s._showTimer > 0.0f) s._showTimer = std::max(s._showTimer - time().unscaledDeltaTime(), 0.0f);
}

void VideoManager::ShowInter(std::function<void()> onInterClosed) {
    State& s = state();
    if (s._showTimer > 0.0f) return;
    // Replaces any action still waiting, and an empty argument clears it. This comes after the
    // gate test, so a call refused there leaves the waiting action untouched.
    s._onInterClosed = std::move(onInterClosed);
    if (!Client().isInterstitialReady()) return;
    // The gate closes at the request; the close and failure handlers do not touch it, so the
    // countdown goes on through both.
    s._showTimer = s._showInterval;
    Client().showInterstitial();
}

void VideoManager::ShowReward(std::function<void()> onRewarded) {
    State& s = state();
    s._onRewarded = std::move(onRewarded);
    if (!Client().isRewardedVideoAvailable()) return;
    // A reward video restarts the count: with 4 s left, the next interstitial is again 15 s away.
    s._showTimer = s._showInterval;
    Client().showRewardedVideo();
}

void VideoManager::TryReward(std::function<void()> action) {
    // The wrapper is never empty, so even with an empty action hasOnRewarded reports true and the
    // log line is written.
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
    // Asked for when the ad appears rather than when it closes, which gives the next one time to
    // load meanwhile.
    ToLoadInter();
}

void VideoManager::InterstitialAdClosedEvent() {
    // Taken before it runs: it runs once, and it may ask for the next ad.
    const std::function<void()> action = std::exchange(state()._onInterClosed, {});
    if (action) action();
}

void VideoManager::InterstitialAdShowFailedEvent(const engine::AdError& /*error*/) {
    // A failed show counts as a close, so a caller waiting to go on is not left hanging.
    InterstitialAdClosedEvent();
}

void VideoManager::RewardedVideoAdRewardedEvent() {
    // Emptied before the call, so the action may itself call ShowReward without its new action
    // being wiped. A video that earns no reward leaves its action here until the next ShowReward
    // replaces it.
    const std::function<void()> action = std::exchange(state()._onRewarded, {});
    if (action) action();
}

float VideoManager::showTimer() {
    return state()._showTimer;
}
float VideoManager::showInterval() {
    return state()._showInterval;
}
bool VideoManager::hasOnInterClosed() {
    return static_cast<bool>(state()._onInterClosed);
}
bool VideoManager::hasOnRewarded() {
    return static_cast<bool>(state()._onRewarded);
}

}  // namespace game
