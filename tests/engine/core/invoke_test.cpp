// Named delayed calls: on scaled game time, also while the object is inactive, dropped with the
// component.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

struct InvokeFixture : ::testing::Test {
    Journal journal;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    Recorder* recorder = nullptr;
    // The first frame gets awake, enable and start out of the way and Take discards them. With
    // recordFrames off, the tests see only pings and the disable and destroy steps.
    void SetUp() override {
        recorder = &scene.CreateObject("Button").AddComponent<Recorder>(journal, "B");
        recorder->recordFrames = false;
        scene.Load();
        scene.Frame(0.1f);
        journal.Take();
    }
    // Runs whole frames until the time is covered, so 1.25 s at 0.1 s takes 13 frames and ends at
    // 1.3. The small slack keeps rounding in t from adding a frame.
    void RunFor(float seconds, float dt = 0.1f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) scene.Frame(dt);
    }
};

TEST_F(InvokeFixture, RunsOnceAfterItsDelayEvenWhileTheObjectIsInactive) {
    recorder->Invoke("Ping", 0.3f);
    recorder->gameObject().SetActive(false);
    EXPECT_TRUE(recorder->IsInvoking("Ping"));
    RunFor(0.2f);
    EXPECT_EQ(journal.Take(), "B:disable");
    // Two frames left the call at 0.2 of its 0.3 s; this third one makes it due.
    RunFor(0.1f);
    EXPECT_EQ(journal.Take(), "B:ping");
    RunFor(1.0f);
    EXPECT_EQ(journal.Take(), "");
    EXPECT_FALSE(recorder->IsInvoking("Ping"));
}

TEST_F(InvokeFixture, RepeatsAtItsRateAndStopsWhenCancelledByName) {
    recorder->InvokeRepeating("Ping", 0.2f, 0.5f);
    RunFor(1.25f);
    EXPECT_EQ(journal.Take(), "B:ping B:ping B:ping");  // at 0.2, 0.7, 1.2
    recorder->CancelInvoke("Ping");
    RunFor(1.0f);
    EXPECT_EQ(journal.Take(), "");
}

TEST_F(InvokeFixture, CancelAllDropsEveryPendingCall) {
    // Both calls share a name and would fall due within the run below, so a survivor would show up
    // in the journal.
    recorder->Invoke("Ping", 0.1f);
    recorder->Invoke("Ping", 0.2f);
    recorder->CancelInvoke();
    EXPECT_FALSE(recorder->IsInvoking());
    RunFor(1.0f);
    EXPECT_EQ(journal.Take(), "");
}

TEST_F(InvokeFixture, TimeScaleZeroFreezesDelayedCalls) {
    recorder->Invoke("Ping", 0.2f);
    scene.time().SetTimeScale(0.0f);
    // Fifty frames pass without game time moving, so the whole 0.2 s delay is still to run
    // afterwards.
    RunFor(5.0f);
    EXPECT_EQ(journal.Take(), "");
    scene.time().SetTimeScale(1.0f);
    RunFor(0.2f);
    EXPECT_EQ(journal.Take(), "B:ping");
}

TEST_F(InvokeFixture, DestroyingTheComponentDropsItsCalls) {
    recorder->Invoke("Ping", 0.2f);
    scene.Destroy(recorder->gameObject());
    // The object goes at the end of the first frame, at 0.1 s, before the call is due at 0.2.
    RunFor(1.0f);
    EXPECT_EQ(journal.Take(), "B:disable B:destroy");
    EXPECT_EQ(scene.invokes().size(), 0u);
}

TEST_F(InvokeFixture, AnUndeclaredMethodIsReportedAndNotScheduled) {
    Log::Capture log;
    recorder->Invoke("Missing", 0.1f);
    EXPECT_FALSE(recorder->IsInvoking("Missing"));
    EXPECT_TRUE(log.Contains("'Missing' is not a method that can be called by name"));
}

// Calls scheduled by a call that is being serviced wait for the next frame.
class Chain : public Component {
public:
    int calls = 0;
    Chain() { DeclareMethod("Again", &Chain::Again); }
    void Again() {
        ++calls;
        // Zero delay makes the new call due at once. Serving it in the same pass would never end,
        // as each run schedules another.
        Invoke("Again", 0.0f);
    }
};

TEST(Invoke, ACallScheduledFromACallWaitsForTheNextFrame) {
    Scene scene;
    Chain& chain = scene.CreateObject("Chain").AddComponent<Chain>();
    scene.Load();
    chain.Invoke("Again", 0.0f);
    scene.Frame(0.1f);
    EXPECT_EQ(chain.calls, 1);
    scene.Frame(0.1f);
    EXPECT_EQ(chain.calls, 2);
}

}  // namespace
}  // namespace engine
