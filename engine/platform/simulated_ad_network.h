#pragma once
// An ad network client that answers from a script instead of a server: how it fills requests (every
// load filled, none filled, or a start that fails) and how long it takes to answer. It records every
// request made of it, one line a request:
//
//     isInterstitialReady
//     loadInterstitial
//     showInterstitial
//     loadBanner(BANNER, Bottom)
//     displayBanner
//
// Time is the client's own, moved on by Advance (AttachTo moves it by each frame's unscaled time and
// delivers at the start of the frame). Everything happens on that clock:
// - the start: `latency` seconds after the client is made, "initialisation completed" (with
//   AdFill::Fail it never comes, and every request is answered "not initialised");
// - each load: `latency` seconds later, "ready" (AdFill::Fill) or "load failed" with AdError::NoFill;
//   a load asked for while one of its kind is loading or ready is ignored;
// - once started, and after each rewarded video, it loads a rewarded video by itself;
// - a show takes the ready ad and puts it on the screen at once ("opened" and "show succeeded" follow
//   at the next delivery); a rewarded video earns its reward after `rewardedVideoSeconds` on the
//   screen; the ad leaves the screen when CloseAd is called (its close button) or, when
//   `autoCloseSeconds` is above 0, by itself after that long ("closed" follows).
// Notifications sent while others are being delivered wait for the next delivery, so a handler that
// loads again at zero latency hears the answer a frame later, never from inside its own call.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ad_network.h"

namespace engine {

class Scene;

/// How the simulated network answers.
enum class AdFill {
    /// Every load is filled.
    Fill,
    /// The network starts, but has no ad for any load (AdError::NoFill).
    NoFill,
    /// The network cannot be reached: the client never finishes starting.
    Fail,
};

/// "fill", "no-fill", "fail".
[[nodiscard]] std::string_view ToString(AdFill fill);
/// The fill named as ToString gives it; nothing for any other text.
[[nodiscard]] std::optional<AdFill> ParseAdFill(std::string_view text);

class SimulatedAdNetwork : public AdNetwork, public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    struct Settings {
        AdFill fill = AdFill::Fill;
        /// Seconds from the client's creation to its start, and from each load to its answer. Negative
        /// or not-a-number times count as 0 (here and below; for autoCloseSeconds, as never).
        float latency = 1.0f;
        /// Seconds a rewarded video is on the screen before its reward is earned.
        float rewardedVideoSeconds = 3.0f;
        /// Seconds after which a full-screen ad closes by itself; 0 or less: only CloseAd closes it.
        float autoCloseSeconds = 0.0f;
    };
    /// What is on the screen over the game.
    enum class Showing { Nothing, Interstitial, RewardedVideo };

    SimulatedAdNetwork();
    explicit SimulatedAdNetwork(Settings settings);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    bool isInterstitialReady() override;
    void loadInterstitial() override;
    void showInterstitial() override;
    bool isRewardedVideoAvailable() override;
    void loadRewardedVideo() override;
    void showRewardedVideo() override;
    void loadBanner(BannerSize size, BannerPosition position) override;
    void displayBanner() override;

    /// Moves the client's clock on by `seconds` (negative counts as 0), then delivers every
    /// notification due by then, in the order sent.
    void Advance(float seconds);
    /// From now on `scene` drives the client: Advance by the unscaled frame time at the start of each
    /// frame. The scene keeps only a weak hold: the client may go first. Make the client with
    /// std::make_shared before attaching it.
    virtual void AttachTo(Scene& scene);

    /// Takes the full-screen ad off the screen, as its close button does; nothing when none shows.
    void CloseAd();
    [[nodiscard]] Showing showing() const;
    /// Seconds the ad on the screen has been there; 0 when none is.
    [[nodiscard]] float showingFor() const;
    [[nodiscard]] bool rewardEarned() const;

    [[nodiscard]] bool initialised() const;
    [[nodiscard]] bool bannerLoaded() const;
    [[nodiscard]] bool bannerVisible() const;
    /// The size and position of the last banner asked for.
    [[nodiscard]] std::optional<BannerSize> bannerSize() const;
    [[nodiscard]] BannerPosition bannerPosition() const;

    /// The client's clock: seconds of Advance since it was made.
    [[nodiscard]] double clock() const;
    /// Notifications sent and not yet delivered.
    [[nodiscard]] size_t pendingNotifications() const;
    [[nodiscard]] const Settings& settings() const;

    /// Every request so far, oldest first (the latest `count` of them after KeepLatestCalls).
    [[nodiscard]] const std::vector<std::string>& calls() const;
    void ClearCalls();
    /// From now on only the latest `count` requests are kept (0: every one), so that a client that
    /// lives as long as the game holds bounded memory.
    void KeepLatestCalls(size_t count);

protected:
    /// Run when an ad goes on the screen and when it leaves it.
    virtual void OnAdShown(Showing /*kind*/) {}
    virtual void OnAdClosed(Showing /*kind*/) {}
    /// Run when the banner becomes visible.
    virtual void OnBannerDisplayed() {}
    /// Run at the end of each Advance, after the delivery.
    virtual void OnAdvanced() {}

private:
    /// A rewarded video load, whoever asks for it.
    void LoadRewardedVideo();

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
