// The ad placements: what the manager asks of the ad network once it has started, how each fill and
// latency of the network shows in the log and on the screen, the interstitial at the end of a level
// and the gate it shares with the rewarded video, the gate counting down, and the actions run when
// an interstitial closes and when a reward is earned.
#include "game/services/video_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/ad_network.h"
#include "engine/platform/simulated_ad_network.h"
#include "tests/game/services/services_fixture.h"

namespace game {
namespace {

using engine::AdFill;
using engine::SimulatedAdNetwork;
using Lines = std::vector<std::string>;
using Showing = SimulatedAdNetwork::Showing;

// Sums of this step are exact in a float too, so the tests can check a time one frame short of a
// limit and then the limit itself, and compare timers with ==.
constexpr float kDt = 0.125f;  // exact in binary: the network's clock lands on its latencies
const std::string kInitialised = "初始化成功!";
const std::string kNoFill = "AdError 509: No fill";

// The 3 seconds of video are the boundary that the reward cases further down sit on: 3.0 watched
// earns the reward, 2.875, one frame less, does not.
SimulatedAdNetwork::Settings Network(AdFill fill = AdFill::Fill, float latency = 0.5f) {
    SimulatedAdNetwork::Settings settings;
    settings.fill = fill;
    settings.latency = latency;
    settings.rewardedVideoSeconds = 3.0f;
    return settings;
}

// A network that says an interstitial is ready whether or not one is: without one its show fails.
class AlwaysReadyNetwork : public SimulatedAdNetwork {
public:
    using SimulatedAdNetwork::SimulatedAdNetwork;
    // With a network that fills nothing, this gets ShowInter past its readiness check and on to a
    // show that must fail.
    bool isInterstitialReady() override { return true; }
};

class VideoManagerTest : public testing::ServicesTest {
protected:
    /// The network installed and driven by the scene, and the scene loaded with a manager.
    template <typename Client = SimulatedAdNetwork>
    void Start(SimulatedAdNetwork::Settings settings) {
        // Held through the base pointer whatever Client is, so the tests drive each network alike,
        // and an override such as AlwaysReadyNetwork's still takes effect because it is virtual.
        network = std::make_shared<Client>(settings);
        engine::AdNetwork::SetCurrent(network);
        network->AttachTo(scene);
        scene.CreateObject("VideoManager").AddComponent<VideoManager>();
        scene.Load();
    }
    /// Started, with an interstitial and the banner loaded, and nothing recorded yet.
    void StartFilled() {
        Start(Network());
        // Eight frames: with the default latency of 0.5 the network starts after four, and what is
        // requested then has loaded after four more.
        Run(1.0f);
        ASSERT_TRUE(network->isInterstitialReady());
        // Cleared only after the readiness check above, because that query is itself recorded as a
        // call and would otherwise turn up in a test's expected list.
        network->ClearCalls();
        log.Clear();
    }
    void Run(float seconds) {
        // Rounds to whole frames, so 14.875 s is 119 frames and Run(kDt) is exactly one. Pass
        // multiples of kDt: other lengths run for slightly more or less time than they say.
        for (int i = static_cast<int>(std::lround(seconds / kDt)); i > 0; --i) scene.Frame(kDt);
    }

    std::shared_ptr<SimulatedAdNetwork> network;
};

// --- the network's start ----------------------------------------------------------------------------

TEST_F(VideoManagerTest, OnceTheNetworkStartsItLoadsAnInterstitialAndABannerAndShowsTheBanner) {
    Start(Network());
    // Three frames, one short of the 0.5 s latency; the fourth frame below completes the start.
    Run(0.375f);
    EXPECT_EQ(log.lines(), Lines{});
    Run(0.125f);
    EXPECT_EQ(log.lines(), Lines{kInitialised});
    EXPECT_EQ(network->calls(), (Lines{"loadInterstitial", "loadBanner(BANNER, Bottom)"}));
    // The banner has only been requested at this point. It takes another latency of 0.5 s to load,
    // and displayBanner follows the load.
    EXPECT_FALSE(network->bannerVisible());
    Run(0.5f);
    EXPECT_EQ(network->calls(), (Lines{"loadInterstitial", "loadBanner(BANNER, Bottom)", "displayBanner"}));
    EXPECT_TRUE(network->bannerVisible());
    EXPECT_TRUE(network->isInterstitialReady());
    EXPECT_EQ(log.lines(), Lines{kInitialised});
    // Exactly one handler on each event: a second subscription would repeat its reaction, for
    // example loading two interstitials after a single show.
    const engine::AdNetworkEvents& events = network->events();
    for (const size_t handlers :
         {events.interstitialAdLoadFailed.slotCount(), events.bannerAdLoadFailed.slotCount(),
          events.interstitialAdShowSucceeded.slotCount(), events.sdkInitializationCompleted.slotCount(),
          events.bannerAdLoaded.slotCount()})
        EXPECT_EQ(handlers, 1u);
}

struct StartCase {
    // Also the suffix of the generated test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    AdFill fill;
    Lines log;    // after a minute
    Lines calls;  // after a minute
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// StartCase; without it a failure prints the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class NetworkThatFills : public VideoManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(NetworkThatFills, ShowsInTheLogAndLeavesTheScreenWithoutABanner) {
    Start(Network(GetParam().fill));
    Run(60.0f);
    EXPECT_EQ(log.lines(), GetParam().log);
    // Compared before ShowInter below, whose readiness query would add an entry to the calls.
    EXPECT_EQ(network->calls(), GetParam().calls) << "nothing is retried";
    EXPECT_FALSE(network->bannerVisible());
    VideoManager::ShowInter();
    EXPECT_EQ(network->showing(), Showing::Nothing);
    EXPECT_EQ(VideoManager::showTimer(), 0.0f);
}

// Without fill, the interstitial and the banner each log their own error, hence the line twice. A
// failed start never reports completion, so nothing is requested and nothing is logged.
INSTANTIATE_TEST_SUITE_P(VideoManager, NetworkThatFills,
                         ::testing::Values(StartCase{"no_fill",
                                                     AdFill::NoFill,
                                                     {kInitialised, kNoFill, kNoFill},
                                                     {"loadInterstitial", "loadBanner(BANNER, Bottom)"}},
                                           StartCase{"failed_start", AdFill::Fail, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoManagerTest, NothingShowsBeforeTheNetworkHasStarted) {
    Start(Network(AdFill::Fill, 3.0f));
    // 23 frames, one short of the 3 s latency, so both requests come at the last moment before the
    // start.
    Run(2.875f);
    VideoManager::ShowInter();
    VideoManager::ShowReward();
    EXPECT_EQ(network->showing(), Showing::Nothing);
    EXPECT_EQ(VideoManager::showTimer(), 0.0f);
    EXPECT_EQ(log.lines(), Lines{});
    Run(0.125f);
    EXPECT_EQ(log.lines(), Lines{kInitialised}) << "at the network's latency";
}

// --- the interstitial at the end of a level ---------------------------------------------------------

TEST_F(VideoManagerTest, TheEndOfALevelWithAnInterstitialLoadedShowsItAndLoadsTheNext) {
    StartFilled();
    VideoManager::ShowInter();
    EXPECT_EQ(network->showing(), Showing::Interstitial);
    EXPECT_EQ(VideoManager::showTimer(), 15.0f);
    EXPECT_EQ(network->calls(), (Lines{"isInterstitialReady", "showInterstitial"}));
    Run(kDt);  // the network reports the show
    EXPECT_EQ(network->calls(), (Lines{"isInterstitialReady", "showInterstitial", "loadInterstitial"}));
}

TEST_F(VideoManagerTest, TheEndOfALevelWithNoInterstitialShowsNothingAndTheNextTriesAgain) {
    Start(Network(AdFill::NoFill));
    Run(1.0f);
    network->ClearCalls();
    // The second round shows that a request with nothing to show leaves the gate open: set to 15
    // by the first, it would still have about 14 s to run.
    for (int level = 0; level < 2; ++level) {
        VideoManager::ShowInter();
        EXPECT_EQ(network->showing(), Showing::Nothing);
        EXPECT_EQ(VideoManager::showTimer(), 0.0f);
        Run(1.0f);
    }
    EXPECT_EQ(network->calls(), (Lines{"isInterstitialReady", "isInterstitialReady"}));
}

TEST_F(VideoManagerTest, TheGateCountsDownOnUnscaledTimeAndHoldsInterstitialsBackMeanwhile) {
    StartFilled();
    scene.time().SetTimeScale(0.0f);  // a paused game: the gate still counts down
    VideoManager::ShowInter();
    // Takes the ad off the screen before any frame has run, so that only the gate can hold back
    // the request made below.
    network->CloseAd();
    // 119 frames take 14.875 off the 15 seconds and leave exactly one frame, 0.125, on the gate.
    Run(14.875f);
    EXPECT_FLOAT_EQ(VideoManager::showTimer(), 0.125f);
    // Rules out the other reason for showing nothing, a missing interstitial, so the checks below
    // really test the gate.
    ASSERT_TRUE(network->isInterstitialReady()) << "the next one loaded long ago";
    bool closed = false;
    VideoManager::ShowInter([&closed] { closed = true; });
    EXPECT_EQ(network->showing(), Showing::Nothing);
    EXPECT_FALSE(VideoManager::hasOnInterClosed()) << "a held-back request keeps no action";
    Run(kDt);
    EXPECT_EQ(VideoManager::showTimer(), 0.0f);
    Run(60.0f);
    EXPECT_EQ(VideoManager::showTimer(), 0.0f) << "it stops at 0";
    VideoManager::ShowInter();
    EXPECT_EQ(network->showing(), Showing::Interstitial);
    EXPECT_FALSE(closed);
}

TEST_F(VideoManagerTest, TheActionGivenToShowInterRunsOnceWhenTheInterstitialCloses) {
    StartFilled();
    int closed = 0;
    VideoManager::ShowInter([&closed] { ++closed; });
    Run(10.0f);
    EXPECT_EQ(closed, 0) << "still on the screen";
    network->CloseAd();
    EXPECT_EQ(closed, 0) << "told at the start of the next frame";
    Run(kDt);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(VideoManager::hasOnInterClosed());
    // By now 10 + 0.125 + 10 = 20.125 s have passed since the first show, more than the gate's 15,
    // so the next ShowInter does put an ad on the screen.
    Run(10.0f);
    VideoManager::ShowInter();
    network->CloseAd();
    Run(kDt);
    EXPECT_EQ(closed, 1) << "a later interstitial without an action runs none";
}

TEST_F(VideoManagerTest, AnInterstitialThatFailsToShowRunsTheActionToo) {
    Start<AlwaysReadyNetwork>(Network(AdFill::NoFill));
    Run(1.0f);
    int closed = 0;
    VideoManager::ShowInter([&closed] { ++closed; });
    // The gate is set when the show is asked for, before its outcome is known, so a show that
    // fails also holds back the next interstitial.
    EXPECT_EQ(VideoManager::showTimer(), 15.0f);
    Run(kDt);
    EXPECT_EQ(network->showing(), Showing::Nothing);
    EXPECT_EQ(closed, 1);
}

TEST_F(VideoManagerTest, WithNothingReadyShowInterKeepsItsActionForTheNextClose) {
    Start(Network(AdFill::NoFill));
    Run(1.0f);
    // Here the gate is open and only the ad is missing, and the action is stored. A request
    // stopped by the gate, as in the countdown test, drops its action instead.
    VideoManager::ShowInter([] {});
    EXPECT_TRUE(VideoManager::hasOnInterClosed());
    EXPECT_EQ(network->showing(), Showing::Nothing);
}

// --- the rewarded video -----------------------------------------------------------------------------

struct RewardCase {
    const char* name;
    // Use multiples of kDt, since Run turns this into whole frames.
    float watched;  // seconds before the player closes it
    int rewards;
    Lines log;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class TryReward : public VideoManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(TryReward, RunsTheActionBehindItsLogLineWhenTheRewardIsEarned) {
    StartFilled();
    // The manager makes no load call for the video, unlike the interstitial and the banner; the
    // network offers it on its own once started.
    ASSERT_TRUE(network->isRewardedVideoAvailable());
    // TryReward is called on the manager in the scene, whereas ShowInter and ShowReward are
    // static.
    VideoManager& manager = *scene.FindObjectOfType<VideoManager>();
    int rewards = 0;
    manager.TryReward([&rewards] { ++rewards; });
    EXPECT_EQ(network->showing(), Showing::RewardedVideo);
    EXPECT_EQ(VideoManager::showTimer(), 15.0f);
    EXPECT_EQ(rewards, 0);
    Run(GetParam().watched);
    network->CloseAd();
    // Leaves time for the events of the closed video to arrive, so a reward paid late or twice
    // would be counted.
    Run(5.0f);
    EXPECT_EQ(rewards, GetParam().rewards);
    EXPECT_EQ(log.lines(), GetParam().log);
}

// The log starts empty because StartFilled clears it, so the expected line can come only from the
// reward, and closing early leaves no line at all.
INSTANTIATE_TEST_SUITE_P(VideoManager, TryReward,
                         ::testing::Values(RewardCase{"watched", 3.0f, 1, {"播放激励视频"}},
                                           RewardCase{"closed_early", 2.875f, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoManagerTest, ShowRewardWithNoVideoKeepsTheActionAndShowsNothing) {
    Start(Network(AdFill::NoFill));
    Run(2.0f);
    bool rewarded = false;
    VideoManager::ShowReward([&rewarded] { rewarded = true; });
    EXPECT_TRUE(VideoManager::hasOnRewarded());
    EXPECT_EQ(network->showing(), Showing::Nothing);
    EXPECT_EQ(VideoManager::showTimer(), 0.0f);
    // The stored action must not run merely because time passes; only an earned reward may run it.
    Run(10.0f);
    EXPECT_FALSE(rewarded);
}

TEST_F(VideoManagerTest, ShowRewardIgnoresTheGateThatHoldsInterstitialsBack) {
    StartFilled();
    VideoManager::ShowInter();
    network->CloseAd();
    Run(1.0f);
    // About 14 s are left here, so an interstitial would be refused, and the exact 15 checked at
    // the end can come only from the video setting the gate anew.
    ASSERT_GT(VideoManager::showTimer(), 0.0f);
    VideoManager::ShowReward();
    EXPECT_EQ(network->showing(), Showing::RewardedVideo);
    EXPECT_EQ(VideoManager::showTimer(), 15.0f) << "set again by the video";
}

}  // namespace
}  // namespace game
