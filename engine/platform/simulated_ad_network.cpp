/*
 * Plays the part of an ad network on a clock that moves only when Advance is called, with no
 * threads and no real requests. A load or show request checks and changes the flags in State at
 * once, but its events are queued through Send, so no handler runs inside the request itself.
 * Advance moves the clock, ends or rewards the ad on screen, then delivers the queued events that
 * are due. AttachTo has a scene call Advance at the start of each frame. Subclasses draw through
 * the OnAdShown, OnAdClosed, OnBannerDisplayed and OnAdvanced hooks, which are called directly,
 * not queued.
 */
#include "engine/platform/simulated_ad_network.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

// The refusals a request can be answered with. Show requests copy the chosen one into the queued
// callback.
const AdError kNoFill{AdError::NoFill, "No fill"};
const AdError kNotInitialised{AdError::NotInitialised, "The ad network has not started"};
const AdError kNoInterstitial{AdError::NotReady, "No interstitial is ready"};
const AdError kNoRewardedVideo{AdError::NotReady, "No rewarded video is available"};
const AdError kAdOnScreen{AdError::NotReady, "Another ad is on the screen"};

}  // namespace

std::string_view ToString(AdFill fill) {
    switch (fill) {
        case AdFill::Fill:
            return "fill";
        case AdFill::NoFill:
            return "no-fill";
        case AdFill::Fail:
            return "fail";
    }
    // Reached only by a value outside the enum.
    return "fill";
}

// Compares with ToString's spellings, so each word is written in one place. The match is exact:
// "no-fill" gives NoFill, while "Fill" or an empty text gives nullopt.
std::optional<AdFill> ParseAdFill(std::string_view text) {
    for (const AdFill fill : {AdFill::Fill, AdFill::NoFill, AdFill::Fail})
        if (text == ToString(fill)) return fill;
    return std::nullopt;
}

struct SimulatedAdNetwork::State {
    // A notification waiting for the clock to reach `due`; `order` is its place among all those
    // sent and settles ties.
    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> deliver;
    };

    Settings settings;
    double clock = 0.0;
    uint64_t sent = 0;
    std::vector<Pending> pending;
    std::vector<std::string> calls;
    size_t keptCalls = 0;  // 0: every request

    void Record(std::string call) {
        calls.push_back(std::move(call));
        Trim();
    }
    // Drops the oldest entries first: with keptCalls at 256, recording the 257th removes the
    // first.
    void Trim() {
        if (keptCalls > 0 && calls.size() > keptCalls)
            calls.erase(calls.begin(), calls.end() - static_cast<std::ptrdiff_t>(keptCalls));
    }

    bool initialised = false;
    // For interstitials and rewarded videos, loading and ready are never both true: a load starts
    // only when neither is set, and ready is set only after loading is cleared. A banner may be
    // loading again while an earlier one is loaded.
    bool interstitialLoading = false;
    bool interstitialReady = false;
    bool rewardedLoading = false;
    bool rewardedReady = false;
    bool bannerLoading = false;
    bool bannerLoaded = false;
    bool bannerVisible = false;
    std::optional<BannerSize> bannerSize;
    BannerPosition bannerPosition = BannerPosition::Bottom;

    Showing showing = Showing::Nothing;
    // Clock time at which the current ad appeared; it means something only while `showing` is not
    // Nothing.
    double shownAt = 0.0;
    bool rewardEarned = false;

    // A delay of zero still goes through the queue: the event goes out in the next delivery, after
    // the current request has returned.
    void Send(double delay, std::function<void()> deliver) {
        pending.push_back({clock + std::max(delay, 0.0), sent++, std::move(deliver)});
    }
};

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(Settings{}) {}

SimulatedAdNetwork::SimulatedAdNetwork(Settings settings) : state_(std::make_unique<State>()) {
    // A time that is no time (negative, not a number) answers at once.
    for (float* seconds : {&settings.latency, &settings.rewardedVideoSeconds})
        if (!std::isfinite(*seconds) || *seconds < 0.0f) *seconds = 0.0f;
    // Zero means the ad stays until CloseAd is called. A negative value may remain, since Advance
    // tests for more than zero and so treats it as off too.
    if (!std::isfinite(settings.autoCloseSeconds)) settings.autoCloseSeconds = 0.0f;
    state_->settings = settings;
    // The client starts itself, from its own configuration, as soon as it exists.
    if (settings.fill == AdFill::Fail) return;
    // Queued even with zero latency, so handlers connected after construction still hear the
    // event. With AdFill::Fail this is never sent, `initialised` stays false, and load and show
    // requests are answered with kNotInitialised. The callback may hold `this` because the queue
    // belongs to the object.
    state_->Send(settings.latency, [this] {
        state_->initialised = true;
        events().sdkInitializationCompleted.EmitGuarded(nullptr, "sdkInitializationCompleted");
        LoadRewardedVideo();  // the client's own load, not a request of the game
    });
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Asking is recorded like any other request, so a query also takes a place among the kept calls.
bool SimulatedAdNetwork::isInterstitialReady() {
    state_->Record("isInterstitialReady");
    return state_->interstitialReady;
}

void SimulatedAdNetwork::loadInterstitial() {
    State& s = *state_;
    s.Record("loadInterstitial");
    if (!s.initialised) {
        s.Send(0.0, [this] {
            events().interstitialAdLoadFailed.EmitGuarded(nullptr, "interstitialAdLoadFailed",
                                                          kNotInitialised);
        });
        return;
    }
    // A repeated load is dropped without an event: the load under way will answer, or the ad is
    // already there.
    if (s.interstitialLoading || s.interstitialReady) return;
    s.interstitialLoading = true;
    s.Send(s.settings.latency, [this] {
        // Cleared before the event goes out, so a handler that calls loadInterstitial again on
        // failure starts a new load instead of being dropped as a duplicate.
        state_->interstitialLoading = false;
        if (state_->settings.fill != AdFill::Fill) {
            events().interstitialAdLoadFailed.EmitGuarded(nullptr, "interstitialAdLoadFailed", kNoFill);
            return;
        }
        state_->interstitialReady = true;
        events().interstitialAdReady.EmitGuarded(nullptr, "interstitialAdReady");
    });
}

void SimulatedAdNetwork::showInterstitial() {
    State& s = *state_;
    s.Record("showInterstitial");
    // The first reason that applies wins: not started, then another ad on screen, then nothing
    // loaded. A refusal leaves a ready ad ready.
    const AdError* refused = !s.initialised                  ? &kNotInitialised
                             : s.showing != Showing::Nothing ? &kAdOnScreen
                             : !s.interstitialReady          ? &kNoInterstitial
                                                             : nullptr;
    if (refused) {
        s.Send(0.0, [this, error = *refused] {
            events().interstitialAdShowFailed.EmitGuarded(nullptr, "interstitialAdShowFailed", error);
        });
        return;
    }
    // Showing uses up the loaded ad, so the next one needs a new load. The state is set before
    // OnAdShown because the hook may read showing() and showingFor().
    s.interstitialReady = false;
    s.showing = Showing::Interstitial;
    s.shownAt = s.clock;
    s.rewardEarned = false;
    OnAdShown(Showing::Interstitial);
    // Both events are due at the same moment, and the order they are sent in makes "opened" arrive
    // before "show succeeded".
    s.Send(0.0, [this] { events().interstitialAdOpened.EmitGuarded(nullptr, "interstitialAdOpened"); });
    s.Send(0.0, [this] {
        events().interstitialAdShowSucceeded.EmitGuarded(nullptr, "interstitialAdShowSucceeded");
    });
}

bool SimulatedAdNetwork::isRewardedVideoAvailable() {
    state_->Record("isRewardedVideoAvailable");
    return state_->rewardedReady;
}

void SimulatedAdNetwork::loadRewardedVideo() {
    state_->Record("loadRewardedVideo");
    LoadRewardedVideo();
}

// The load without the record, shared by the public request and the client's own loads at start
// and after each rewarded video, so that calls() lists only what the game asked for. A load while
// one is under way or ready is dropped without an event.
void SimulatedAdNetwork::LoadRewardedVideo() {
    State& s = *state_;
    if (!s.initialised) {
        s.Send(0.0, [this] {
            events().rewardedVideoAdLoadFailed.EmitGuarded(nullptr, "rewardedVideoAdLoadFailed",
                                                           kNotInitialised);
        });
        return;
    }
    if (s.rewardedLoading || s.rewardedReady) return;
    s.rewardedLoading = true;
    s.Send(s.settings.latency, [this] {
        state_->rewardedLoading = false;
        if (state_->settings.fill != AdFill::Fill) {
            events().rewardedVideoAdLoadFailed.EmitGuarded(nullptr, "rewardedVideoAdLoadFailed", kNoFill);
            return;
        }
        state_->rewardedReady = true;
        events().rewardedVideoAvailabilityChanged.EmitGuarded(nullptr, "rewardedVideoAvailabilityChanged",
                                                              true);
    });
}

void SimulatedAdNetwork::showRewardedVideo() {
    State& s = *state_;
    s.Record("showRewardedVideo");
    // Same precedence as for an interstitial; an ad of either kind on screen blocks both.
    const AdError* refused = !s.initialised                  ? &kNotInitialised
                             : s.showing != Showing::Nothing ? &kAdOnScreen
                             : !s.rewardedReady              ? &kNoRewardedVideo
                                                             : nullptr;
    if (refused) {
        s.Send(0.0, [this, error = *refused] {
            events().rewardedVideoAdShowFailed.EmitGuarded(nullptr, "rewardedVideoAdShowFailed", error);
        });
        return;
    }
    s.rewardedReady = false;
    s.showing = Showing::RewardedVideo;
    s.shownAt = s.clock;
    s.rewardEarned = false;
    OnAdShown(Showing::RewardedVideo);
    // Sent first, so the game hears that no video is available before it hears that this one
    // opened.
    s.Send(0.0, [this] {
        events().rewardedVideoAvailabilityChanged.EmitGuarded(nullptr, "rewardedVideoAvailabilityChanged",
                                                              false);
    });
    s.Send(0.0, [this] { events().rewardedVideoAdOpened.EmitGuarded(nullptr, "rewardedVideoAdOpened"); });
}

void SimulatedAdNetwork::loadBanner(BannerSize size, BannerPosition position) {
    State& s = *state_;
    s.Record(fmt::format("loadBanner({}, {})", size.description, ToString(position)));
    // Stored before any check, so even a refused or repeated request changes the size and side
    // that a later displayBanner will use.
    s.bannerSize = size;
    s.bannerPosition = position;
    if (!s.initialised) {
        s.Send(0.0, [this] {
            events().bannerAdLoadFailed.EmitGuarded(nullptr, "bannerAdLoadFailed", kNotInitialised);
        });
        return;
    }
    // A second request during a load adds no event of its own; the one bannerAdLoaded or
    // bannerAdLoadFailed answers for both.
    if (s.bannerLoading) return;
    s.bannerLoading = true;
    s.Send(s.settings.latency, [this] {
        state_->bannerLoading = false;
        if (state_->settings.fill != AdFill::Fill) {
            events().bannerAdLoadFailed.EmitGuarded(nullptr, "bannerAdLoadFailed", kNoFill);
            return;
        }
        state_->bannerLoaded = true;
        events().bannerAdLoaded.EmitGuarded(nullptr, "bannerAdLoaded");
    });
}

void SimulatedAdNetwork::displayBanner() {
    State& s = *state_;
    s.Record("displayBanner");
    // Silent when nothing is loaded, with no event to say so. Nothing clears bannerVisible again,
    // so OnBannerDisplayed runs at most once for each client.
    if (!s.bannerLoaded || s.bannerVisible) return;
    s.bannerVisible = true;
    OnBannerDisplayed();
}

// The order matters: clock, reward, automatic close, delivery, then the hook. Events sent by the
// reward or the close are due at the present clock, so they go out in this same call. A negative
// step leaves the clock where it is.
void SimulatedAdNetwork::Advance(float seconds) {
    State& s = *state_;
    s.clock += std::max(seconds, 0.0f);
    if (s.showing != Showing::Nothing) {
        const double onScreen = s.clock - s.shownAt;
        if (s.showing == Showing::RewardedVideo && !s.rewardEarned &&
            onScreen >= s.settings.rewardedVideoSeconds) {
            // Set once per showing, so the reward is sent once. It is tested before the automatic
            // close: if one long step passes both times, the player is rewarded and then the ad
            // closes. Closing before the time is reached gives no reward.
            s.rewardEarned = true;
            s.Send(0.0, [this] {
                events().rewardedVideoAdRewarded.EmitGuarded(nullptr, "rewardedVideoAdRewarded");
            });
        }
        if (s.settings.autoCloseSeconds > 0.0f && onScreen >= s.settings.autoCloseSeconds) CloseAd();
    }

    // What is due now, in the order sent; whatever the handlers send waits for the next delivery.
    const double now = s.clock;
    const auto isDue = [now](const State::Pending& p) { return p.due <= now; };
    if (std::any_of(s.pending.begin(), s.pending.end(), isDue)) {
        const auto split = std::stable_partition(s.pending.begin(), s.pending.end(), isDue);
        // The due entries are moved out of the queue before any handler runs, because a handler
        // may make requests that add to `pending`, which would upset a loop over it.
        std::vector<State::Pending> due(std::make_move_iterator(s.pending.begin()),
                                        std::make_move_iterator(split));
        s.pending.erase(s.pending.begin(), split);
        // Sorted by due time first, since delays differ: a load sent at 0 with 2 s latency is due
        // at 2.0, a refusal sent at 1.9 is due at 1.9, and a step to 3.0 delivers the refusal
        // first although it was sent later.
        std::stable_sort(due.begin(), due.end(), [](const State::Pending& a, const State::Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (const State::Pending& p : due) p.deliver();
    }
    // Last, so that the hook sees the state the handlers left, such as an ad that one of them has
    // just opened.
    OnAdvanced();
}

void SimulatedAdNetwork::AttachTo(Scene& scene) {
    // Only an object owned by a shared_ptr can give a weak pointer to itself; otherwise no hook is
    // added and the clock is not driven by the scene.
    const std::weak_ptr<SimulatedAdNetwork> self = weak_from_this();
    if (self.expired()) {
        Log::Error("the ad network client must be made with std::make_shared to be attached to a scene");
        return;
    }
    // The weak pointer lets the network go before the scene, after which the hook does nothing.
    // The locked pointer keeps it alive through the whole Advance, even if a handler drops the
    // last other reference.
    scene.AddPhaseHook(FramePhase::FrameStart, "AdNetwork", [self, &scene] {
        if (const auto network = self.lock()) network->Advance(scene.time().unscaledDeltaTime());
    });
}

// Called by the automatic close and by subclasses. With no ad on screen it does nothing, so a
// second press on a close button sends no second event.
void SimulatedAdNetwork::CloseAd() {
    State& s = *state_;
    const Showing kind = s.showing;
    if (kind == Showing::Nothing) return;
    // Cleared before the hook, which therefore gets the kind as an argument and already finds
    // showing() at Nothing.
    s.showing = Showing::Nothing;
    OnAdClosed(kind);
    if (kind == Showing::Interstitial) {
        s.Send(0.0, [this] { events().interstitialAdClosed.EmitGuarded(nullptr, "interstitialAdClosed"); });
        return;
    }
    s.Send(0.0, [this] { events().rewardedVideoAdClosed.EmitGuarded(nullptr, "rewardedVideoAdClosed"); });
    // The client has the next rewarded video loading by itself.
    LoadRewardedVideo();
}

SimulatedAdNetwork::Showing SimulatedAdNetwork::showing() const {
    return state_->showing;
}
// Seconds on the simulated clock, subtracted as doubles and narrowed only afterwards, so a long
// run doesn't make the count coarse.
float SimulatedAdNetwork::showingFor() const {
    return state_->showing == Showing::Nothing ? 0.0f : static_cast<float>(state_->clock - state_->shownAt);
}
// Stays true after the ad closes, until the next ad of either kind is shown.
bool SimulatedAdNetwork::rewardEarned() const {
    return state_->rewardEarned;
}
bool SimulatedAdNetwork::initialised() const {
    return state_->initialised;
}
bool SimulatedAdNetwork::bannerLoaded() const {
    return state_->bannerLoaded;
}
bool SimulatedAdNetwork::bannerVisible() const {
    return state_->bannerVisible;
}
std::optional<BannerSize> SimulatedAdNetwork::bannerSize() const {
    return state_->bannerSize;
}
BannerPosition SimulatedAdNetwork::bannerPosition() const {
    return state_->bannerPosition;
}
double SimulatedAdNetwork::clock() const {
    return state_->clock;
}
// Counts everything still queued, including events whose time has not come.
size_t SimulatedAdNetwork::pendingNotifications() const {
    return state_->pending.size();
}
const SimulatedAdNetwork::Settings& SimulatedAdNetwork::settings() const {
    return state_->settings;
}
// Refers to the live list, which grows with each request and loses its oldest entries when a limit
// is set.
const std::vector<std::string>& SimulatedAdNetwork::calls() const {
    return state_->calls;
}
void SimulatedAdNetwork::ClearCalls() {
    state_->calls.clear();
}
// Takes effect at once on what is already recorded; 0 lifts the limit but doesn't bring back
// dropped entries.
void SimulatedAdNetwork::KeepLatestCalls(size_t count) {
    state_->keptCalls = count;
    state_->Trim();
}

}  // namespace engine
