// The coin flight: the pool (found, grown, reused), the control points of each type, a coin's curve
// toward a target that may move, its speed, the arrival (completion once, before the grow and fade
// that free the coin), time scale 0 and a frame longer than the rest of the flight; the demo panel.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/economy/coin_tween.h"
#include "game/economy/coin_tween_demo.h"
#include "game/economy/coin_tween_panel.h"
#include "tests/game/economy/coins_fixture.h"

namespace game {
namespace {

using engine::Vector3;

class CoinFlight : public testing::CoinsFixture {};

TEST_F(CoinFlight, PoolGrowsToFortyForOverlappingBurstsAndIsReusedOnceFree) {
    Load();
    EXPECT_EQ(PoolSize(), 0);
    panel.ShowCoins(kStart, &target.transform(), 300, 0);
    EXPECT_EQ(PoolSize(), 20);
    EXPECT_EQ(CoinsUnderCoins(), 20);
    EXPECT_EQ(Busy(), 20);

    Run(0.5f);  // the fastest coins are fading, the slowest still fly: all 20 are busy
    panel.ShowCoins(kStart, &target.transform(), 300, 0);
    EXPECT_EQ(PoolSize(), 40);
    EXPECT_EQ(CoinsUnderCoins(), 40);
    EXPECT_EQ(Busy(), 40);

    Run(2.0f);  // everything has arrived and faded
    EXPECT_EQ(Busy(), 0);
    panel.ShowCoins(kStart, &target.transform(), 300, 0);
    panel.ShowSingleCoin(kStart, &target.transform(), 300, 0, 2);
    EXPECT_EQ(PoolSize(), 40);  // nothing spawned: pool coins come first, in pool order
    EXPECT_EQ(Busy(), 21);
    for (int i = 0; i < 21; ++i) EXPECT_TRUE(Coin(i).isBusy()) << i;
}

TEST_F(CoinFlight, CoinsPlacedUnderThePanelJoinThePoolInactiveOnesIncluded) {
    engine::Transform& coins = *panel.transform().Find("Coins");
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& coin = scene.Instantiate(*panel.coinTweenTemplate, &coins);
        coin.SetActive(i == 1);  // an active coin that was never moved stays where it is
    }
    Load();
    EXPECT_EQ(PoolSize(), 3);
    const Vector3 before = Coin(1).transform().position();
    Run(0.5f);
    EXPECT_EQ(Coin(1).transform().position(), before);
    // The active one is busy: a burst takes the two free ones and spawns 18.
    panel.ShowCoins(kStart, &target.transform(), 300, 0);
    EXPECT_EQ(PoolSize(), 21);
    EXPECT_EQ(Coin(0).index, 0);
    EXPECT_EQ(Coin(2).index, 1);
    EXPECT_EQ(Coin(3).index, 2);
}

TEST_F(CoinFlight, TypeZeroSharesMidAsTheControlPointOfEveryCoin) {
    Load();
    panel.ShowCoins(kStart, &target.transform(), 300, 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Coin(i).midPos, kMid) << i;
        EXPECT_EQ(Coin(i).startPos, kStart) << i;
        EXPECT_EQ(Coin(i).index, i);
        EXPECT_EQ(Coin(i).accelerate, -1);
    }
    // Same curve, different speeds: after a frame the faster coins are further along.
    Frame();
    for (int i = 1; i < 20; ++i) EXPECT_GT(Coin(i).tweenTimer, Coin(i - 1).tweenTimer) << i;
}

// The control point rules: dx and dy (in steps of k = 100 pixels for a canvas over the screen) from
// the sets of each type; an unknown type is "Mid" itself.
TEST_F(CoinFlight, ControlPointsOfEachTypeStayInTheirSets) {
    struct Rule {
        int type;
        float minDx, maxDx;
        bool realDx;
        int minDy, maxDy;
    };
    const Rule rules[] = {
        {1, -1.5f, 1.5f, true, -2, -1},  {2, -2.0f, 3.0f, false, -3, -1}, {3, -5.0f, 6.0f, false, -3, 2},
        {4, -5.0f, 6.0f, false, -3, -1}, {5, -5.0f, 7.0f, false, -8, -1},
    };
    Load();
    for (const Rule& rule : rules) {
        std::set<std::pair<int, int>> seen;
        for (int burst = 0; burst < 10; ++burst) {
            panel.ShowCoins(kStart, &target.transform(), 300, rule.type);
            for (int i = 0; i < PoolSize(); ++i) {
                const CoinTween& coin = Coin(i);
                if (!coin.isBusy() || coin.tweenTimer != 0.0f) continue;  // this burst's coins only
                const float dx = (coin.midPos.x - kMid.x) / 100.0f;
                const float dy = (coin.midPos.y - kMid.y) / 100.0f;
                EXPECT_EQ(coin.midPos.z, kMid.z);
                EXPECT_GE(dx, rule.minDx - 1e-4f) << "type " << rule.type;
                EXPECT_LE(dx, rule.maxDx + 1e-4f) << "type " << rule.type;
                EXPECT_GE(dy, static_cast<float>(rule.minDy) - 1e-4f) << "type " << rule.type;
                EXPECT_LE(dy, static_cast<float>(rule.maxDy) + 1e-4f) << "type " << rule.type;
                EXPECT_FLOAT_EQ(dy, std::round(dy)) << "type " << rule.type;
                if (!rule.realDx) {
                    EXPECT_FLOAT_EQ(dx, std::round(dx)) << "type " << rule.type;
                }
                seen.insert({static_cast<int>(std::lround(dx * 10.0f)), static_cast<int>(std::lround(dy))});
            }
            Run(1.5f);
        }
        // 200 draws reach both ends of the dy set (and more than one point).
        EXPECT_GT(seen.size(), 3u) << "type " << rule.type;
        bool lowest = false;
        bool highest = false;
        for (const auto& point : seen) {
            lowest = lowest || point.second == rule.minDy;
            highest = highest || point.second == rule.maxDy;
        }
        EXPECT_TRUE(lowest && highest) << "type " << rule.type;
    }
    panel.ShowSingleCoin(kStart, &target.transform(), 300, 9, 2);
    EXPECT_EQ(Coin(0).midPos, kMid);
}

TEST_F(CoinFlight, BezierPointMixesStartControlAndEnd) {
    const Vector3 start(0.0f, 0.0f, 0.0f);
    const Vector3 center(100.0f, 200.0f, 0.0f);
    const Vector3 end(400.0f, 0.0f, 10.0f);
    EXPECT_EQ(CoinTween::GetBezierPos(0.0f, start, center, end), start);
    EXPECT_EQ(CoinTween::GetBezierPos(1.0f, start, center, end), end);
    // u = 0.5: 0.25 start + 0.5 center + 0.25 end.
    EXPECT_EQ(CoinTween::GetBezierPos(0.5f, start, center, end), Vector3(150.0f, 100.0f, 2.5f));
}

TEST_F(CoinFlight, CoinFollowsTheCurveToAMovingTargetAndStopsJustShortOfIt) {
    Load();
    panel.ShowSingleCoin(kStart, &target.transform(), 300, 0, 2);
    CoinTween& coin = Coin(0);
    EXPECT_EQ(coin.transform().position(), kStart);
    EXPECT_EQ(coin.transform().localScale(), Vector3(1.0f));
    EXPECT_EQ(coin.image->color, engine::Vector4(1.0f));

    Run(0.25f);  // half way (speed 2)
    const Vector3 moved(60.0f, 1000.0f, 0.0f);
    target.transform().SetPosition(moved);
    const float t = coin.tweenTimer;
    Frame();
    // The point drawn this frame uses the timer before the step and the target where it is now.
    EXPECT_EQ(coin.transform().position(), CoinTween::GetBezierPos(t, kStart, kMid, moved));

    float last = coin.tweenTimer;
    while (coin.tweenTimer < 1.0f) {
        last = coin.tweenTimer;
        Frame();
    }
    EXPECT_EQ(coin.transform().position(), CoinTween::GetBezierPos(last, kStart, kMid, moved));
    EXPECT_NE(coin.transform().position(), moved);
    EXPECT_LT(glm::distance(coin.transform().position(), moved), 40.0f);
}

TEST_F(CoinFlight, SpeedSetsTheFlightTime) {
    struct Case {
        int accelerate;
        int index;
        float seconds;
    };
    // -1: 1 + 0.1 x index; otherwise the factor itself.
    const Case cases[] = {{-1, 0, 1.0f}, {-1, 19, 1.0f / 2.9f}, {2, 0, 0.5f}, {2, 7, 0.5f}, {4, 0, 0.25f}};
    Load();
    panel.ShowSingleCoin(kStart, &target.transform(), 300, 0, 2);
    for (const Case& c : cases) {
        Run(1.0f);  // the last flight has faded
        int arrivals = 0;
        Coin(0).Move(c.index, kStart, kMid, &target.transform(), c.accelerate, [&arrivals] { ++arrivals; });
        int frames = 0;
        while (arrivals == 0 && frames < 200) {
            Frame();
            ++frames;
        }
        // Within a frame of the flight time (the timer adds up in floats).
        EXPECT_NEAR(frames, c.seconds * 60.0f, 1.0f) << "accelerate " << c.accelerate << " index " << c.index;
    }
}

TEST_F(CoinFlight, ArrivalRunsTheActionOnceThenGrowsFadesAndFreesTheCoin) {
    Load();
    int arrivals = 0;
    Vector3 scaleAtArrival(0.0f);
    float alphaAtArrival = 0.0f;
    panel.ShowSingleCoin(kStart, &target.transform(), 300, 0, 2, [&] {
        ++arrivals;
        scaleAtArrival = Coin(0).transform().localScale();
        alphaAtArrival = Coin(0).image->color.a;
    });
    Run(0.5f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(scaleAtArrival, Vector3(1.0f));  // before the grow and the fade
    EXPECT_EQ(alphaAtArrival, 1.0f);
    EXPECT_EQ(Coin(0).tweenTimer, 1.0f);
    EXPECT_TRUE(Coin(0).isBusy());  // fading

    Run(0.15f);
    EXPECT_GT(Coin(0).transform().localScale().x, 1.0f);
    EXPECT_LT(Coin(0).image->color.a, 1.0f);
    EXPECT_TRUE(Coin(0).isBusy());
    Run(0.2f);
    EXPECT_FALSE(Coin(0).isBusy());
    EXPECT_EQ(Coin(0).transform().localScale(), Vector3(2.0f));
    EXPECT_EQ(Coin(0).image->color, engine::Vector4(1.0f, 1.0f, 1.0f, 0.0f));
    Run(1.0f);
    EXPECT_EQ(arrivals, 1);

    // The next flight starts from a clean coin.
    panel.ShowSingleCoin(kStart, &target.transform(), 300, 0, 2);
    EXPECT_EQ(PoolSize(), 1);
    EXPECT_EQ(Coin(0).transform().localScale(), Vector3(1.0f));
    EXPECT_EQ(Coin(0).image->color, engine::Vector4(1.0f));
}

TEST_F(CoinFlight, BurstRunsItsActionOnceWhenTheSlowestCoinArrives) {
    Load();
    int completions = 0;
    int busyAtCompletion = -1;
    panel.ShowCoins(kStart, &target.transform(), 300, 3, [&] {
        ++completions;
        busyAtCompletion = 0;
        for (int i = 1; i < 20; ++i) busyAtCompletion += Coin(i).tweenTimer < 1.0f ? 1 : 0;
    });
    Run(0.9f);
    EXPECT_EQ(completions, 0);  // the fast coins have all arrived: none of them ran it
    EXPECT_EQ(Coin(19).tweenTimer, 1.0f);
    Run(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(busyAtCompletion, 0);  // coin 0 is the last to arrive
    Run(2.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(CoinFlight, TimeScaleZeroHoldsEveryCoinWhereItIs) {
    Load();
    panel.ShowCoins(kStart, &target.transform(), 300, 2);
    Run(0.2f);
    std::vector<Vector3> positions;
    std::vector<float> timers;
    for (int i = 0; i < 20; ++i) {
        positions.push_back(Coin(i).transform().position());
        timers.push_back(Coin(i).tweenTimer);
    }
    scene.time().SetTimeScale(0.0f);
    Run(3.0f);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Coin(i).tweenTimer, timers[static_cast<size_t>(i)]) << i;
        // The first frozen frame draws the point of the last timer; from then nothing moves.
        EXPECT_EQ(Coin(i).transform().position(),
                  CoinTween::GetBezierPos(timers[static_cast<size_t>(i)], kStart, Coin(i).midPos, kTarget))
            << i;
    }
    EXPECT_EQ(Busy(), 20);
    scene.time().SetTimeScale(1.0f);
    Run(1.5f);
    EXPECT_EQ(Busy(), 0);
}

TEST_F(CoinFlight, AFrameLongerThanTheRestOfTheFlightEndsItOnce) {
    Load();
    int arrivals = 0;
    panel.ShowSingleCoin(kStart, &target.transform(), 300, 0, 2, [&arrivals] { ++arrivals; });
    Run(0.2f);
    EXPECT_LT(Coin(0).tweenTimer, 1.0f);
    Frame(0.3f);  // 0.6 of progress left: 0.3 s at speed 2 is all of it
    EXPECT_EQ(Coin(0).tweenTimer, 1.0f);
    EXPECT_EQ(arrivals, 1);
    Frame(0.3f);
    Run(1.0f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(Coin(0).isBusy());
}

TEST_F(CoinFlight, TheAmountChangesNothing) {
    Load();
    panel.ShowSingleCoin(kStart, &target.transform(), 5, 0, 2);
    panel.ShowSingleCoin(kStart, &target.transform(), 2'000'000'000, 0, 2);
    Run(0.2f);
    EXPECT_EQ(Coin(0).transform().position(), Coin(1).transform().position());
}

// --- the demo panel -----------------------------------------------------------------------------------

class CoinDemo : public testing::CoinsFixture {
protected:
    CoinDemo() {
        engine::RectTransform& demoRect = engine::CreateUiObject(scene, "CoinTweenDemo", &canvas.transform());
        demoRect.SetAnchoredPosition({-170.0f, -400.0f});  // at (100, 200)
        for (int i = 0; i < 13; ++i) {
            engine::RectTransform& button =
                engine::CreateUiObject(scene, "DemoButton" + std::to_string(i), &demoRect.transform());
            button.gameObject().AddComponent<engine::Image>();
            button.gameObject().AddComponent<engine::Button>();
            if (i == 12) button.gameObject().SetActive(false);  // inactive buttons get no flight
        }
        demo = &demoRect.gameObject().AddComponent<CoinTweenDemo>();
        demo->coinTweenPanel = &panel;
        demo->targetTrans = &target.transform();
    }
    void Click(int i) { demo->buttons.at(static_cast<size_t>(i))->onClick.Emit(); }
    CoinTweenDemo* demo = nullptr;
};

TEST_F(CoinDemo, ButtonsFlyEveryKindFromTheDemoAndLogComplete) {
    Load();
    ASSERT_EQ(demo->buttons.size(), 12u);
    Click(4);  // a burst of type 4
    EXPECT_EQ(Busy(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Coin(i).startPos, kStart) << i;
    Run(1.5f);
    EXPECT_EQ(log.Count("Complete"), 1);

    Click(6);  // a single coin of type 0 at speed 2
    EXPECT_EQ(Busy(), 1);
    EXPECT_EQ(Coin(0).accelerate, 2);
    EXPECT_EQ(Coin(0).midPos, kMid);
    Run(0.6f);
    EXPECT_EQ(log.Count("Complete"), 2);

    Run(0.5f);
    Click(7);  // a single coin of type 1: dy is -2 or -1 steps below Mid
    EXPECT_EQ(Busy(), 1);
    const float dy = Coin(0).midPos.y - kMid.y;
    EXPECT_TRUE(dy == -100.0f || dy == -200.0f) << dy;
}

}  // namespace
}  // namespace game
