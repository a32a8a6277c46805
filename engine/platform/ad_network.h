#pragma once
// What the game needs of the advertising network's client: three kinds of placement — a banner,
// interstitials (full-screen ads between levels) and rewarded videos — each loaded, asked whether it
// is ready and shown, and the client's notifications about them.
//
// The client starts itself when the application loads, from its own configuration, and answers every
// request later, through its notifications: `sdkInitializationCompleted` once it is ready, then a
// "ready" or "load failed" for each load, and "opened", "show succeeded" (or "show failed"), "closed"
// (and for a rewarded video "rewarded") for each show. Requests never fail towards their caller and
// never call a handler from inside the request: every notification is delivered later, on the main
// thread, at the start of a frame (FramePhase::FrameStart), in the order the client sent them. An
// exception out of a handler is logged and the other handlers still run. Each notification is a
// Signal (engine/core/signal.h): a handler is connected until its connection ends, and handlers
// connected by a handler wait for the next notification.
//
// The client is process-wide, as the network's SDK is: `AdNetwork::Current()`. The desktop build
// installs a DesktopAdNetwork (placeholder ads drawn with the engine's UI); tests install a
// SimulatedAdNetwork of their own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.h"

namespace engine {

/// The client's error object: a code and what went wrong. Its text form is ToString().
struct AdError {
    /// The network answered, but had no ad to give.
    static constexpr int NoFill = 509;
    /// The request was made before the client had started (or its start failed).
    static constexpr int NotInitialised = 508;
    /// Show was asked for with nothing ready to show, or while another ad was on the screen.
    static constexpr int NotReady = 524;

    int code = 0;
    std::string description;

    /// "AdError 509: No fill".
    [[nodiscard]] std::string ToString() const;
    friend bool operator==(const AdError&, const AdError&) = default;
};

/// A banner's size in density-independent pixels, with the network's name for it.
struct BannerSize {
    std::string_view description;
    int width = 0;
    int height = 0;

    /// The network's standard banner: "BANNER", 320 × 50.
    [[nodiscard]] static constexpr BannerSize Banner() { return {"BANNER", 320, 50}; }
    friend bool operator==(const BannerSize&, const BannerSize&) = default;
};

enum class BannerPosition { Top, Bottom };

[[nodiscard]] std::string_view ToString(BannerPosition position);

/// Every notification the client sends, named as the network names them.
struct AdNetworkEvents {
    Signal<> sdkInitializationCompleted;

    Signal<> interstitialAdReady;
    Signal<const AdError&> interstitialAdLoadFailed;
    Signal<> interstitialAdOpened;
    Signal<> interstitialAdShowSucceeded;
    Signal<const AdError&> interstitialAdShowFailed;
    Signal<> interstitialAdClosed;

    Signal<> bannerAdLoaded;
    Signal<const AdError&> bannerAdLoadFailed;

    /// True once a rewarded video has loaded, false when it is shown or its load failed.
    Signal<bool> rewardedVideoAvailabilityChanged;
    Signal<const AdError&> rewardedVideoAdLoadFailed;
    Signal<> rewardedVideoAdOpened;
    /// The player watched enough of the video to earn its reward (before it is closed).
    Signal<> rewardedVideoAdRewarded;
    Signal<const AdError&> rewardedVideoAdShowFailed;
    Signal<> rewardedVideoAdClosed;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    [[nodiscard]] virtual bool isInterstitialReady() = 0;
    /// Starts loading one; "ready" or "load failed" follows. Ignored while one is loading or ready.
    virtual void loadInterstitial() = 0;
    /// Shows the ready interstitial over the game; without one, "show failed" follows.
    virtual void showInterstitial() = 0;

    [[nodiscard]] virtual bool isRewardedVideoAvailable() = 0;
    /// Starts loading one (the client also loads one by itself once started and after each show).
    virtual void loadRewardedVideo() = 0;
    virtual void showRewardedVideo() = 0;

    /// Starts loading a banner of `size` for `position`; "loaded" or "load failed" follows.
    virtual void loadBanner(BannerSize size, BannerPosition position) = 0;
    /// Makes the loaded banner visible; nothing without one.
    virtual void displayBanner() = 0;

    /// Connect here; the handlers run on the main thread at the start of a frame.
    [[nodiscard]] AdNetworkEvents& events() { return events_; }

    /// The process-wide client. Until one is installed, a SimulatedAdNetwork that nothing drives, so
    /// it never finishes starting and nothing is ever ready.
    static AdNetwork& Current();
    /// Installs `network` as the current one; null goes back to a fresh undriven one on next use.
    static void SetCurrent(std::shared_ptr<AdNetwork> network);

private:
    AdNetworkEvents events_;
};

}  // namespace engine
