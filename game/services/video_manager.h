#pragma once
// The game's side of the ad network: a banner at the bottom of the screen, an interstitial between
// levels and a rewarded video on request, all through the process-wide client
// (engine::AdNetwork::Current()).
//
// Before its first frame the manager connects to the client's notifications (until it is destroyed). Once the
// client reports it has started ("初始化成功!") it asks for an interstitial and a banner; the banner is
// displayed as soon as it has loaded and stays for the rest of the run; a new interstitial is asked for each
// time one has been shown. A load that fails writes the client's error to the log and is not retried.
//
// The rest of the game asks for ads through the class-level ShowInter (the box, at the end of every
// level) and ShowReward (through TryReward), which never fail towards their caller. Both share one
// gate, _showTimer: every ad shown sets it to _showInterval (15 s); ShowInter shows nothing while it
// is above 0. The manager counts it down by the unscaled frame time, so the next interstitial can
// show 15 s after the last ad started, whatever the game's time scale.
//
// The action given to ShowInter runs when the client reports that interstitial closed (or its show
// failed); the action given to ShowReward runs when the client reports the reward earned. Each runs at
// most once. The state is the scene's (a GameState part), reached by the class-level operations, and
// touched on the main thread only (the client delivers its notifications there, at the start of a
// frame); outside a game scene they show nothing and keep nothing.
#include <functional>

#include "game/core/game_component.h"

namespace engine {
struct AdError;
}

namespace game {

class VideoManager : public GameComponent {
public:
    VideoManager();

    /// An interstitial, unless the gate is closed (then nothing: `onInterClosed` is neither kept nor
    /// run) or none is ready (`onInterClosed` is kept for a later close and nothing is shown).
    static void ShowInter(std::function<void()> onInterClosed = {});
    /// A rewarded video when one is available, whatever the gate; `onRewarded` is kept either way.
    static void ShowReward(std::function<void()> onRewarded = {});
    /// ShowReward with `action` behind the log line "播放激励视频" (written when the reward is earned).
    void TryReward(std::function<void()> action);

    /// Asks the client to display the loaded banner.
    static void ShowBanner();
    /// Asks the client to load an interstitial.
    static void ToLoadInter();
    /// Asks the client to load a banner of the standard size at the bottom of the screen.
    static void ToLoadBanner();

    // The client's notifications.
    static void SdkInitializationCompletedEvent();
    static void BannerAdLoadedEvent();
    static void BannerAdLoadFailedEvent(const engine::AdError& error);
    static void InterstitialAdLoadFailedEvent(const engine::AdError& error);
    static void InterstitialAdShowSucceededEvent();
    static void InterstitialAdClosedEvent();
    static void InterstitialAdShowFailedEvent(const engine::AdError& error);
    static void RewardedVideoAdRewardedEvent();

    /// The gate, in seconds: ShowInter shows nothing while it is above 0.
    [[nodiscard]] static float showTimer();
    [[nodiscard]] static float showInterval();
    /// Whether an action given to ShowInter / ShowReward is waiting for its notification.
    [[nodiscard]] static bool hasOnInterClosed();
    [[nodiscard]] static bool hasOnRewarded();

protected:
    void Start() override;
    void Update() override;

private:
    struct State;
    /// The current game scene's, or null.
    static State* state();
};

}  // namespace game
