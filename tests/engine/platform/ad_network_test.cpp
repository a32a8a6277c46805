// The ad network client stand-in: its start and the answers to loads for each fill, the shows and
// their notifications, the rewarded video's reward, a full-screen ad closing by itself, notifications
// sent while others are delivered, a failing handler, the delivery at the start of a frame, and the
// desktop client's placeholders (the full-screen ad that takes the pointer, its close button, the
// banner strip).
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera/screen.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/desktop_ad_network.h"
#include "engine/platform/simulated_ad_network.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

using Settings = SimulatedAdNetwork::Settings;
using Showing = SimulatedAdNetwork::Showing;
using Lines = std::vector<std::string>;

// Writes every notification of `network` into `journal` as it is delivered, while the connections last.
std::vector<Connection> Journal(AdNetwork& network, Lines& journal) {
    // Every handler holds a reference to the journal, so the journal has to outlive the
    // connections returned here.
    AdNetworkEvents& e = network.events();
    // The text is captured by value because the handler runs long after this call has returned;
    // only the journal is shared.
    auto note = [&journal](std::string text) { return [&journal, text] { journal.push_back(text); }; };
    auto noteError = [&journal](std::string text) {
        return [&journal, text](const AdError& error) { journal.push_back(text + " " + error.ToString()); };
    };
    // Handed to the caller to keep: once these are dropped, nothing more is written.
    std::vector<Connection> connections;
    const auto keep = [&connections](Connection connection) { connections.push_back(std::move(connection)); };
    keep(e.sdkInitializationCompleted.Connect(note("initialised")));
    keep(e.interstitialAdReady.Connect(note("interstitial ready")));
    keep(e.interstitialAdLoadFailed.Connect(noteError("interstitial load failed")));
    keep(e.interstitialAdOpened.Connect(note("interstitial opened")));
    keep(e.interstitialAdShowSucceeded.Connect(note("interstitial show succeeded")));
    keep(e.interstitialAdShowFailed.Connect(noteError("interstitial show failed")));
    keep(e.interstitialAdClosed.Connect(note("interstitial closed")));
    keep(e.bannerAdLoaded.Connect(note("banner loaded")));
    keep(e.bannerAdLoadFailed.Connect(noteError("banner load failed")));
    // Availability is one event with a flag, so it gets a line for each direction: gone when a
    // show uses the video up, available when the next is loaded.
    keep(e.rewardedVideoAvailabilityChanged.Connect([&journal](bool available) {
        journal.push_back(available ? "rewarded available" : "rewarded gone");
    }));
    keep(e.rewardedVideoAdLoadFailed.Connect(noteError("rewarded load failed")));
    keep(e.rewardedVideoAdOpened.Connect(note("rewarded opened")));
    keep(e.rewardedVideoAdRewarded.Connect(note("rewarded")));
    keep(e.rewardedVideoAdShowFailed.Connect(noteError("rewarded show failed")));
    keep(e.rewardedVideoAdClosed.Connect(note("rewarded closed")));
    return connections;
}

// A client and the journal of what it told, moved on in steps of its own.
struct Client {
    explicit Client(Settings settings = {}) : network(std::make_shared<SimulatedAdNetwork>(settings)) {
        // Connected before the first Advance, so the start itself is in the journal too.
        journaling = Journal(*network, journal);
    }
    /// Advances `seconds` and returns what was told meanwhile.
    Lines Advance(float seconds) {
        network->Advance(seconds);
        return Take();
    }
    // Empties the journal but leaves the same object in place, since the handlers go on writing to
    // it.
    Lines Take() { return std::exchange(journal, {}); }
    /// Started, and the rewarded video it loads by itself answered.
    void Start() {
        // Two steps, because the rewarded video is asked for only when the start is told and then
        // takes a latency of its own. What both tell is thrown away, so a test begins with an
        // empty journal.
        Advance(network->settings().latency);
        Advance(network->settings().latency);
    }

    std::shared_ptr<SimulatedAdNetwork> network;
    Lines journal;
    // Declared last and so destroyed first: the handlers are disconnected while the journal and
    // the network they use still exist.
    std::vector<Connection> journaling;
};

Settings WithFill(AdFill fill, float latency = 1.0f) {
    Settings settings;
    settings.fill = fill;
    settings.latency = latency;
    return settings;
}

// --- the start and the loads ------------------------------------------------------------------------

TEST(SimulatedAdNetwork, StartsAfterItsLatencyAndLoadsARewardedVideoByItself) {
    Client client(WithFill(AdFill::Fill, 2.0f));
    // The answer is due at 2 s and not before: 1.99 s tells nothing, the next 0.01 s tells it.
    EXPECT_EQ(client.Advance(1.99f), Lines{});
    EXPECT_FALSE(client.network->initialised());
    EXPECT_EQ(client.Advance(0.01f), Lines{"initialised"});
    EXPECT_TRUE(client.network->initialised());
    // The load starts with the notification at 2 s, so its answer comes at 4 s on the client's
    // clock.
    EXPECT_EQ(client.Advance(2.0f), Lines{"rewarded available"});
    EXPECT_TRUE(client.network->isRewardedVideoAvailable());
    // The one entry is the query made just above: queries are recorded like requests, while what
    // the client does of its own accord is not.
    EXPECT_EQ(client.network->calls(), Lines{"isRewardedVideoAvailable"}) << "its own load is no request";
}

TEST(SimulatedAdNetwork, AFailedStartNeverCompletesAndRefusesEveryRequest) {
    Client client(WithFill(AdFill::Fail, 0.5f));
    // A hundred and twenty latencies: the start is not merely slow, and its failure is told
    // through no event.
    EXPECT_EQ(client.Advance(60.0f), Lines{});
    client.network->loadInterstitial();
    client.network->loadBanner(BannerSize::Banner(), BannerPosition::Bottom);
    client.network->showInterstitial();
    client.network->showRewardedVideo();
    // The refusals need no latency, only a delivery, and come in the order of the requests.
    EXPECT_EQ(client.Advance(0.0f),
              (Lines{"interstitial load failed AdError 508: The ad network has not started",
                     "banner load failed AdError 508: The ad network has not started",
                     "interstitial show failed AdError 508: The ad network has not started",
                     "rewarded show failed AdError 508: The ad network has not started"}));
    EXPECT_FALSE(client.network->isInterstitialReady());
    EXPECT_FALSE(client.network->isRewardedVideoAvailable());
}

struct LoadCase {
    const char* name;
    AdFill fill;
    // Given in the order of the requests, which is the order of delivery.
    Lines answers;  // to an interstitial load, then a banner load, one latency later
    // Serves for both ads, as one fill answers the interstitial and the banner alike.
    bool ready;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadsByFill : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadsByFill, AreAnsweredOneLatencyLater) {
    const LoadCase& c = GetParam();
    Client client(WithFill(c.fill, 0.5f));
    client.Start();
    client.network->loadInterstitial();
    // The answers hold one interstitial line, not two, though the call itself is still recorded.
    client.network->loadInterstitial();  // one is loading: ignored
    client.network->loadBanner(BannerSize::Banner(), BannerPosition::Bottom);
    EXPECT_EQ(client.Advance(0.49f), Lines{});
    EXPECT_EQ(client.Advance(0.01f), c.answers);
    EXPECT_EQ(client.network->isInterstitialReady(), c.ready);
    EXPECT_EQ(client.network->bannerLoaded(), c.ready);
    // The size asked for is kept even when the load gets no fill.
    EXPECT_EQ(client.network->bannerSize(), BannerSize::Banner());
    // An ignored request is listed all the same, and so is the query made above; bannerLoaded and
    // bannerSize leave no entry.
    EXPECT_EQ(client.network->calls(), (Lines{"loadInterstitial", "loadInterstitial",
                                              "loadBanner(BANNER, Bottom)", "isInterstitialReady"}));
}

// A failed start has no row here, since Client::Start would never bring it to the point where
// loads are answered; it has its own test.
INSTANTIATE_TEST_SUITE_P(
    AdNetwork, LoadsByFill,
    ::testing::Values(LoadCase{"fill", AdFill::Fill, {"interstitial ready", "banner loaded"}, true},
                      LoadCase{"no_fill",
                               AdFill::NoFill,
                               {"interstitial load failed AdError 509: No fill",
                                "banner load failed AdError 509: No fill"},
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedAdNetwork, WithNoFillTheRewardedVideoNeverBecomesAvailable) {
    Client client(WithFill(AdFill::NoFill));
    EXPECT_EQ(client.Advance(1.0f), Lines{"initialised"});
    // The same default latency of a second applies twice: once to the start, once to the load that
    // follows it.
    EXPECT_EQ(client.Advance(1.0f), Lines{"rewarded load failed AdError 509: No fill"});
    EXPECT_FALSE(client.network->isRewardedVideoAvailable());
}

// --- shows ------------------------------------------------------------------------------------------

TEST(SimulatedAdNetwork, AnInterstitialShowsUntilItIsClosedAndMustBeLoadedAgain) {
    Client client;
    client.Start();
    client.network->loadInterstitial();
    client.Advance(1.0f);
    // The state changes inside the call while the notifications wait in a queue, so game code is
    // never called back in the middle of its own request.
    client.network->showInterstitial();
    EXPECT_EQ(client.network->showing(), Showing::Interstitial) << "on the screen at once";
    EXPECT_EQ(client.Take(), Lines{}) << "nothing is told from inside the request";
    // A step of no time is still a delivery, which is all the queued lines need.
    EXPECT_EQ(client.Advance(0.0f), (Lines{"interstitial opened", "interstitial show succeeded"}));
    // The show has used the ad up, even though it is still on the screen.
    EXPECT_FALSE(client.network->isInterstitialReady());
    // Ten minutes stand for any length of time.
    EXPECT_EQ(client.Advance(600.0f), Lines{}) << "without auto-close it waits for its close button";

    client.network->CloseAd();
    EXPECT_EQ(client.network->showing(), Showing::Nothing);
    EXPECT_EQ(client.Advance(0.0f), Lines{"interstitial closed"});
    // Closing does not load another interstitial, unlike the rewarded video, which is renewed by
    // itself; this show finds none and is told so.
    client.network->showInterstitial();
    EXPECT_EQ(client.Advance(0.0f), Lines{"interstitial show failed AdError 524: No interstitial is ready"});
}

TEST(SimulatedAdNetwork, NoSecondAdShowsOverOneOnTheScreen) {
    Client client;
    client.Start();
    client.network->loadInterstitial();
    client.Advance(1.0f);
    // Needs no load, as Client::Start has already waited for the video the client fetches by
    // itself. It takes the screen at once, so the next request finds it occupied.
    client.network->showRewardedVideo();
    client.network->showInterstitial();
    EXPECT_EQ(client.Advance(0.0f),
              (Lines{"rewarded gone", "rewarded opened",
                     "interstitial show failed AdError 524: Another ad is on the screen"}));
    EXPECT_EQ(client.network->showing(), Showing::RewardedVideo);
    // A refused show costs nothing; the same interstitial can be shown once the screen is free.
    EXPECT_TRUE(client.network->isInterstitialReady()) << "the refused show kept its ad";
}

struct RewardCase {
    const char* name;
    // The case at 3.0 s shows that the limit itself counts as watched, the one at 2.9 s that
    // anything less does not.
    float closeAfter;  // seconds on the screen before CloseAd
    Lines told;        // from the show's delivery on (the next video's load answered last)
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardedVideo : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardedVideo, EarnsItsRewardOnlyWhenWatchedLongEnough) {
    Settings settings;
    // Set here so the cases do not depend on the default length.
    settings.rewardedVideoSeconds = 3.0f;
    Client client(settings);
    client.Start();
    client.network->showRewardedVideo();
    // Called on the network and not through Client::Advance, which would empty the journal; the
    // lines of all the steps are collected for one comparison.
    client.network->Advance(GetParam().closeAfter);
    client.network->CloseAd();
    // Delivers the close, which CloseAd only queued.
    client.network->Advance(0.0f);
    // One default latency after the close, the next video is there, whether or not the last one
    // earned its reward.
    client.network->Advance(1.0f);  // the next rewarded video
    EXPECT_EQ(client.Take(), GetParam().told);
}

// The two lists differ only by the reward, which comes before the close, so a game can grant it
// before it resumes.
INSTANTIATE_TEST_SUITE_P(AdNetwork, RewardedVideo,
                         ::testing::Values(RewardCase{"watched",
                                                      3.0f,
                                                      {"rewarded gone", "rewarded opened", "rewarded",
                                                       "rewarded closed", "rewarded available"}},
                                           RewardCase{"closed_early",
                                                      2.9f,
                                                      {"rewarded gone", "rewarded opened", "rewarded closed",
                                                       "rewarded available"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedAdNetwork, AFullScreenAdClosesByItselfWhenSetTo) {
    Settings settings;
    settings.autoCloseSeconds = 5.0f;
    Client client(settings);
    client.Start();
    client.network->loadInterstitial();
    client.Advance(1.0f);
    client.network->showInterstitial();
    // Also delivers the opening lines, which are dropped here, so the next step holds only the
    // close.
    client.Advance(4.9f);
    EXPECT_EQ(client.network->showing(), Showing::Interstitial);
    // Reached while time advances, the close is told in the same step; one asked for through
    // CloseAd waits for the next delivery.
    EXPECT_EQ(client.Advance(0.1f), Lines{"interstitial closed"});
    EXPECT_EQ(client.network->showing(), Showing::Nothing);
}

// --- delivery ---------------------------------------------------------------------------------------

TEST(SimulatedAdNetwork, WhatAHandlerAsksForIsAnsweredAtTheNextDeliveryEvenAtZeroLatency) {
    Client client(WithFill(AdFill::Fill, 0.0f));
    // Kept in a named variable for the whole test, as the handler stays connected only while its
    // connection lives.
    const Connection load = client.network->events().sdkInitializationCompleted.Connect(
        [&] { client.network->loadInterstitial(); });
    // The request made during this delivery is due at once but is held back. Otherwise a handler
    // that asks again each time could keep a single delivery going for ever.
    EXPECT_EQ(client.Advance(0.0f), Lines{"initialised"});
    EXPECT_EQ(client.network->pendingNotifications(), 2u) << "the interstitial and the rewarded video";
    // The handler's load was asked for while the start was being told and the client's own came
    // after it, so they are answered in that order.
    EXPECT_EQ(client.Advance(0.0f), (Lines{"interstitial ready", "rewarded available"}));
}

TEST(SimulatedAdNetwork, ATimeThatIsNoTimeAnswersAtOnce) {
    // NaN is the harder one: a due time computed from it is never reached by any comparison, and
    // the client would wait for ever.
    for (const float latency : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Client client(WithFill(AdFill::Fill, latency));
        EXPECT_EQ(client.Advance(0.0f), Lines{"initialised"}) << latency;
    }
}

TEST(SimulatedAdNetwork, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    Log::Capture log;
    // The error is expected, so it is kept out of the test output; the capture still sees it.
    Log::SetStdoutEnabled(false);
    Client client(WithFill(AdFill::Fill, 0.0f));
    const Connection throwing =
        client.network->events().sdkInitializationCompleted.Connect([] { throw std::runtime_error("boom"); });
    Lines after;
    // Connected after the throwing handler, so it is reached only if the exception is caught
    // around each handler and not around the whole delivery.
    const Connection counting =
        client.network->events().sdkInitializationCompleted.Connect([&after] { after.push_back("after"); });
    EXPECT_EQ(client.Advance(0.0f), Lines{"initialised"});
    EXPECT_EQ(after, Lines{"after"});
    // The message names the event as well as the exception's text, which is how a failing handler
    // is traced to its subscription.
    EXPECT_TRUE(log.Contains("exception in sdkInitializationCompleted: boom"))
        << ::testing::PrintToString(log.lines());
    // The switch is static and would stay off for every later test in the process.
    Log::SetStdoutEnabled(true);
}

// Writes its steps into a shared journal.
class StepRecorder : public Component {
public:
    // Set right after the component is added. Start uses it unchecked, which works because Start
    // waits for the next frame and does not run inside AddComponent.
    Lines* journal = nullptr;

protected:
    void Start() override { journal->push_back("start"); }
    void Update() override { journal->push_back("update"); }
};

TEST(SimulatedAdNetwork, AnAttachedClientDeliversAtTheStartOfAFrameOnUnscaledTime) {
    Scene scene;
    Lines journal;
    scene.AddService<Input>(scene);
    // Marks where the input phase falls in a frame, so the journal shows whether the network
    // delivers before or after it.
    scene.AddPhaseHook(FramePhase::Input, "input", [&] { journal.push_back("input"); });
    auto network = std::make_shared<SimulatedAdNetwork>(WithFill(AdFill::Fill, 0.5f));
    // From here the scene's frames move the client on; nothing calls Advance in this test.
    network->AttachTo(scene);
    const Connection initialised =
        network->events().sdkInitializationCompleted.Connect([&] { journal.push_back("initialised"); });
    scene.time().SetTimeScale(0.0f);  // the network's clock is not the game's
    scene.Load();
    scene.Frame(0.25f);
    // At 0.25 s of a 0.5 s latency only the hook has written.
    EXPECT_EQ(journal, (Lines{"input"}));
    journal.clear();
    // Added between frames, like an object that appears just before the answer is due.
    scene.CreateObject("Late").AddComponent<StepRecorder>().journal = &journal;
    scene.Frame(0.25f);
    // A component enabled since the last frame starts first, so it can subscribe before it is told.
    EXPECT_EQ(journal, (Lines{"start", "initialised", "input", "update"}));
    // Two frames of 0.25 s add up without rounding. On the scene's scaled time the clock would
    // still be at 0.
    EXPECT_DOUBLE_EQ(network->clock(), 0.5);
}

TEST(SimulatedAdNetwork, KeepsEveryRequestUntilToldToKeepTheLatest) {
    const auto network = std::make_shared<SimulatedAdNetwork>();
    // The client has never been advanced: the answers are false, but every query is recorded.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(network->isInterstitialReady());
    network->displayBanner();
    EXPECT_EQ(network->calls().size(), 4u);
    // Trims the list at once, dropping the oldest, and stays in force as a limit: the next request
    // pushes out one more.
    network->KeepLatestCalls(2);
    EXPECT_EQ(network->calls(), (Lines{"isInterstitialReady", "displayBanner"}));
    network->loadInterstitial();
    EXPECT_EQ(network->calls(), (Lines{"displayBanner", "loadInterstitial"}));
}

// The game's client lives as long as the game: a long run keeps its latest requests, not all of them.
TEST(DesktopAdNetwork, KeepsOnlyItsLatestRequests) {
    const auto network = std::make_shared<DesktopAdNetwork>();
    // Three times the limit, so a list that was only trimmed now and then would most likely show.
    for (size_t i = 0; i < 3 * DesktopAdNetwork::kKeptCalls; ++i) (void)network->isInterstitialReady();
    network->displayBanner();
    ASSERT_EQ(network->calls().size(), DesktopAdNetwork::kKeptCalls);
    // A request unlike all the others, made last, proves that the old entries are dropped and not
    // the new ones.
    EXPECT_EQ(network->calls().back(), "displayBanner");
}

TEST(AdNetwork, TheCurrentClientIsProcessWideAndStartsUndriven) {
    // Clears whatever an earlier test may have installed.
    AdNetwork::SetCurrent(nullptr);
    AdNetwork& fallback = AdNetwork::Current();
    EXPECT_FALSE(fallback.isInterstitialReady());
    // With nothing installed, Current still returns a client, and the same one on each call, so a
    // reference to it can be kept.
    EXPECT_EQ(&AdNetwork::Current(), &fallback);
    auto installed = std::make_shared<SimulatedAdNetwork>();
    AdNetwork::SetCurrent(installed);
    EXPECT_EQ(&AdNetwork::Current(), installed.get());
    AdNetwork::SetCurrent(nullptr);
    // The installed client is still held by this test, so its address cannot have been reused and
    // the comparison means something. Ending with none set also keeps it from later tests.
    EXPECT_NE(&AdNetwork::Current(), installed.get());
}

TEST(AdNetwork, FillsAreNamedAsTheCommandLineNamesThem) {
    for (const AdFill fill : {AdFill::Fill, AdFill::NoFill, AdFill::Fail})
        EXPECT_EQ(ParseAdFill(ToString(fill)), fill) << ToString(fill);
    // Parsing is strict: case, the separator and a trailing space all count, and an unknown text
    // gives no value instead of a default fill.
    for (const char* text : {"", "Fill", "nofill", "no_fill", "fill "})
        EXPECT_EQ(ParseAdFill(text), std::nullopt) << text;
}

// --- the desktop client -----------------------------------------------------------------------------

// Counts the presses that reach the world behind the UI.
struct WorldProbe : PointerConsumer {
    int presses = 0;
    bool OnPointerDown(const Vector2&) override {
        ++presses;
        return true;
    }
    void OnPointerDrag(const Vector2&) override {}
    void OnPointerUp(const Vector2&) override {}
};

// A small game in a scene: a button in the middle of the screen, a world consumer behind it and
// the desktop client attached to the same scene. The tests drive it by whole frames and clicks, so
// the ads meet the same input path as the game.
struct DesktopScene {
    explicit DesktopScene(int width = 540, int height = 1200) {
        scene.AddService<Screen>(width, height);
        input = &scene.AddService<Input>(scene);
        scene.AddService<UiSystem>(scene);
        // A game's button under where the ads go.
        RectTransform& canvas = CreateUiObject(scene, "GameCanvas");
        canvas.gameObject().AddComponent<Canvas>();
        RectTransform& button = CreateUiObject(scene, "GameButton", &canvas.transform());
        // Large enough to hold the screen's centre, where the tests click, and small enough to
        // leave the corner at (20, 20) to the world.
        button.SetSizeDelta(Vector2(400.0f, 400.0f));
        button.gameObject().AddComponent<Image>();
        // The handler captures this object's address, so a DesktopScene has to stay where it was
        // built.
        gameClick = button.gameObject().AddComponent<Button>().onClick.Connect([this] { ++gameClicks; });
        input->AddConsumer(world, PointerPriority::World);
        Settings settings;
        // With no latency an answer comes with the next frame, so tests can count frames instead
        // of seconds.
        settings.latency = 0.0f;
        network = std::make_shared<DesktopAdNetwork>(settings);
        network->AttachTo(scene);
        // Connected before the first frame, so the start and the first rewarded video are in the
        // journal and a test that compares it clears it first.
        journaling = Journal(*network, journal);
        scene.Load();
        Frame();  // started
        Frame();  // the rewarded video it loads by itself
    }
    ~DesktopScene() {
        // The input belongs to the scene, so the probe is taken out before the scene shuts down;
        // the probe itself is a member and is gone before the scene member is destroyed.
        input->RemoveConsumer(world);
        scene.Shutdown();
    }
    void Frame() { scene.Frame(1.0f / 60.0f); }
    void Click(Vector2 at) {
        // Press and release go into separate frames, so each is handled as its own event. A click
        // therefore takes two frames, and notifications may be delivered at the start of the
        // second.
        input->InjectPointerDown(at);
        Frame();
        input->InjectPointerUp();
        Frame();
    }
    GameObject& Object(std::string_view name) const {
        // Has to find inactive objects too: the tests look up the ad placeholders while they are
        // hidden.
        GameObject* found = scene.Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    UiRect ScreenRect(std::string_view name) const {
        return Object(name).GetComponent<RectTransform>()->ScreenRect();
    }

    Scene scene;
    Input* input = nullptr;
    WorldProbe world;
    std::shared_ptr<DesktopAdNetwork> network;
    Lines journal;
    std::vector<Connection> journaling;
    int gameClicks = 0;
    Connection gameClick;
};

TEST(DesktopAdNetwork, TheFullScreenAdTakesThePointerUntilItsCloseButtonIsPressed) {
    DesktopScene desktop;
    // The placeholder exists from the start and is only switched on and off, so its name can be
    // looked up at any time.
    EXPECT_FALSE(desktop.Object(DesktopAdNetwork::FullScreenName).activeSelf());
    desktop.network->loadInterstitial();
    // Delivers the answer to the load; the ad cannot be shown before it.
    desktop.Frame();
    desktop.network->showInterstitial();
    desktop.Frame();
    ASSERT_TRUE(desktop.Object(DesktopAdNetwork::FullScreenName).activeInHierarchy());
    // The whole 540 by 1200 screen from its corner at (0, 0), so there is no edge where a press
    // could slip past.
    const UiRect cover = desktop.ScreenRect(DesktopAdNetwork::FullScreenName);
    EXPECT_NEAR(cover.min.x, 0.0f, 1e-3f);
    EXPECT_NEAR(cover.min.y, 0.0f, 1e-3f);
    EXPECT_NEAR(cover.size.x, 540.0f, 1e-3f);
    EXPECT_NEAR(cover.size.y, 1200.0f, 1e-3f);

    desktop.Click(Vector2(270.0f, 600.0f));  // on the game's button
    desktop.Click(Vector2(20.0f, 20.0f));    // on the world
    EXPECT_EQ(desktop.gameClicks, 0);
    EXPECT_EQ(desktop.world.presses, 0);
    // Presses outside the close button do not close the ad either.
    EXPECT_EQ(desktop.network->showing(), SimulatedAdNetwork::Showing::Interstitial);

    const UiRect close = desktop.ScreenRect(DesktopAdNetwork::CloseButtonName);
    // Screen y grows upwards, so a large y is near the top.
    EXPECT_GT(close.min.y, 1100.0f) << "top right";
    EXPECT_GT(close.min.x, 440.0f) << "top right";
    desktop.journal.clear();
    // The release comes during the click's second frame, after that frame's notifications have
    // gone out. The ad is off the screen already, while the news waits for another frame.
    desktop.Click(close.center());
    EXPECT_EQ(desktop.network->showing(), SimulatedAdNetwork::Showing::Nothing);
    EXPECT_FALSE(desktop.Object(DesktopAdNetwork::FullScreenName).activeSelf());
    EXPECT_EQ(desktop.journal, Lines{}) << "told at the start of the next frame";
    desktop.Frame();
    EXPECT_EQ(desktop.journal, Lines{"interstitial closed"});

    // The same point that was blocked before, so the one click counted shows that the cover caused
    // the zero above.
    desktop.Click(Vector2(270.0f, 600.0f));
    EXPECT_EQ(desktop.gameClicks, 1) << "the game has the pointer back";
}

TEST(DesktopAdNetwork, AScriptedClickFindsTheCloseButtonByName) {
    DesktopScene desktop;
    // The scene's second frame has already loaded the video, so it can be shown without a request.
    desktop.network->showRewardedVideo();
    desktop.Frame();
    const std::optional<Vector2> at =
        desktop.input->ScreenPointOf(desktop.Object(DesktopAdNetwork::CloseButtonName));
    // There may be no such point, so this stops the test before the value is read.
    ASSERT_TRUE(at);
    desktop.Click(*at);
    EXPECT_EQ(desktop.network->showing(), SimulatedAdNetwork::Showing::Nothing);
}

struct BannerCase {
    const char* name;
    int width, height;
    // Screen pixels per unit of banner size. The expected values equal the smaller of width / 360
    // and height / 800: for 1080 by 1200 that is the smaller of 3 and 1.5.
    float density;
};

void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopBanner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(DesktopBanner, IsAStripOfTheBannersSizeAtTheBottomCentre) {
    const BannerCase& c = GetParam();
    EXPECT_FLOAT_EQ(DesktopAdNetwork::Density(c.width, c.height), c.density);
    DesktopScene desktop(c.width, c.height);
    EXPECT_FALSE(desktop.Object(DesktopAdNetwork::BannerName).activeSelf());
    // The request is not remembered: after the load is answered the strip is still hidden, and it
    // takes a second call to show it.
    desktop.network->displayBanner();  // nothing loaded yet: nothing to display
    desktop.network->loadBanner(BannerSize::Banner(), BannerPosition::Bottom);
    desktop.Frame();
    EXPECT_FALSE(desktop.Object(DesktopAdNetwork::BannerName).activeSelf());
    desktop.network->displayBanner();
    desktop.Frame();
    ASSERT_TRUE(desktop.Object(DesktopAdNetwork::BannerName).activeInHierarchy());
    const UiRect strip = desktop.ScreenRect(DesktopAdNetwork::BannerName);
    // A banner is 320 by 50 units: 480 by 75 pixels at a density of 1.5, 960 by 150 at 3.
    EXPECT_NEAR(strip.size.x, 320.0f * c.density, 1e-3f);
    EXPECT_NEAR(strip.size.y, 50.0f * c.density, 1e-3f);
    EXPECT_NEAR(strip.min.y, 0.0f, 1e-3f);
    // Centred whatever the width: on the 1080-pixel wide screen a 480-pixel strip has its middle
    // at 540.
    EXPECT_NEAR(strip.center().x, static_cast<float>(c.width) / 2.0f, 1e-3f);
}

// The first two rows have the same proportions at two sizes; in the wide one the height sets the
// density, in the tall one the width.
INSTANTIATE_TEST_SUITE_P(AdNetwork, DesktopBanner,
                         ::testing::Values(BannerCase{"reference", 540, 1200, 1.5f},
                                           BannerCase{"phone", 1080, 2400, 3.0f},
                                           BannerCase{"wide", 1080, 1200, 1.5f},
                                           BannerCase{"tall", 540, 1600, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
