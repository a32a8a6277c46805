// The done button: its pop, the seven broadcasts of a press, the IK weight and droop that follow, the
// start of the ride at 4 s, and the handle presses it cancels.
#include "game/posing/done_btn.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/pick_collider.h"
#include "game/posing/drag_to_move.h"
#include "game/posing/ik_switch.h"
#include "game/ride/horizontal_move.h"
#include "tests/game/posing/posing_fixture.h"

namespace game {
namespace {

using engine::Vector3;
using testing::EventJournal;
using testing::PosingScene;

// The character with its IK switch, the car with its steering off, the count-down (inactive), one
// limb handle and the done button, active at load as the scene has it.
class DoneStage : public PosingScene {
protected:
    DoneStage() {
        // The player, its animator and the IK rig come from PosingScene; the switch is added here
        // because the button reaches the weight through the SetIKWeight broadcast.
        player->AddComponent<IKSwitch>();
        engine::GameObject& carObject = scene.CreateObject("Car");
        steering = &carObject.AddComponent<HorizontalMove>();
        // The steering and the count-down both start switched off, so that the ride test can see
        // the press turn them on.
        steering->SetEnabled(false);
        countDown = &scene.CreateObject("CountDown");
        countDown->SetActive(false);

        engine::GameObject& handleObject = scene.CreateObject("RHandle");
        handleObject.transform().SetPosition({-1.0f, 0.0f, 0.0f});
        handleObject.AddComponent<engine::PickCollider>().radius = 0.3f;
        handleObject.AddComponent<DragToMove>().handleSphere = handleObject;

        button = &scene.CreateObject("DoneBtn");
        done = &button->AddComponent<DoneBtn>();
        done->countDown = *countDown;
    }

    /// Loads, shows the button and lets its pop finish.
    void LoadAndShow() {
        scene.Load();
        // The button is created active and hides itself by the end of this frame; the broadcast
        // that follows is what brings it back.
        scene.Frame(kDt);
        EventCenter::Broadcast(MyEventType::ShowDoneButton);
        // The pop takes 0.3 s, so after 0.5 s the scale rests at 1. The journal is then emptied,
        // leaving a test with just the broadcasts that come after its own press.
        Run(0.5f);
        journal.Take();
    }
    [[nodiscard]] float Scale() const { return button->transform().localScale().x; }

    // Holds each broadcast as text with its argument after a colon, as in "MoveCamera:2", so a
    // whole sequence can be compared at once.
    EventJournal journal;
    HorizontalMove* steering = nullptr;
    engine::GameObject* countDown = nullptr;
    engine::GameObject* button = nullptr;
    DoneBtn* done = nullptr;
};

TEST_F(DoneStage, IsHiddenFromCreationAndThreeRequestsPopItOnce) {
    scene.Load();
    scene.Frame(kDt);
    EXPECT_FALSE(button->activeSelf());

    for (int i = 0; i < 3; ++i) EventCenter::Broadcast(MyEventType::ShowDoneButton);
    EXPECT_TRUE(button->activeSelf());
    // Repeated requests must not stack tweens, as several would pull at the same scale. No frame
    // has run yet, so the button answers within the broadcast itself.
    EXPECT_EQ(engine::TweenService::Of(scene).ActiveCount(), 1) << "one pop";
    // The peak of 1.2 comes at 0.2 s and the rest size of 1 at 0.3 s.
    Run(0.2f);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
    Run(0.1f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(DoneStage, APressBroadcastsTheSevenInOrderResetsTheAnimatorAndBuzzes) {
    LoadAndShow();
    // Speed and droop are set to values that the press has to change; without this the two checks
    // on the animator would pass even if the press left it alone.
    animator->speed = 0.0f;
    animator->SetBool("isDroop", true);
    engine::Log::Capture log;
    done->Done();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{
                                  "DragToMove:false", "HideBodySpheres", "HideTargetPoints", "HideImage",
                                  "OpenCircleCollider2D:false", "SetIKWeight:0", "ShowGuideHand:false"}));
    EXPECT_EQ(animator->speed, 1.0f);
    EXPECT_FALSE(animator->GetBool("isDroop"));
    // No vibrator manager in this scene: the switch reads off, and the request says so.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[VibratorManager]:VibratorEnable==False"});
}

TEST_F(DoneStage, TheWeightFallsRisesAndFallsWhileTheDroopStartsAtTwoSecondsAtFullWeight) {
    LoadAndShow();
    ASSERT_FLOAT_EQ(IkWeight(), 1.0f);
    animator->SetBool("isStaticIdle", true);
    done->Done();
    const double start = Now();
    // Starts with the weight right after the press, so the first falling step already has a sample
    // to be compared with.
    std::vector<std::pair<double, float>> samples{{0.0, IkWeight()}};
    double droopAt = -1.0;
    float weightAtDroop = -1.0f;
    // Runs a little past the third leg, which ends at 3 s, so that the last sample shows the final
    // weight.
    while (Now() - start < 3.2) {
        scene.Frame(kDt);
        samples.emplace_back(Now() - start, IkWeight());
        if (droopAt < 0 && animator->GetBool("isDroop")) {
            droopAt = Now() - start;
            weightAtDroop = IkWeight();
        }
    }

    // Each second's direction, leaving out a frame either side of the turns.
    constexpr double kEdge = 2.5 * kDt;
    struct Leg {
        double from, to;
        int direction;  // -1 falls, +1 rises
    };
    for (const Leg leg : {Leg{0.0, 1.0, -1}, Leg{1.0, 2.0, +1}, Leg{2.0, 3.0, -1}}) {
        SCOPED_TRACE(leg.from);
        for (size_t i = 1; i < samples.size(); ++i) {
            // The first leg needs no margin at its start, because the weight begins to fall at the
            // press and does not turn there.
            if (samples[i - 1].first < leg.from + (leg.from > 0 ? kEdge : 0.0) ||
                samples[i].first > leg.to - kEdge)
                continue;
            const float step = samples[i].second - samples[i - 1].second;
            // Multiplying by the direction makes a right step positive: a fall of -0.02 on a -1
            // leg gives 0.02. The small tolerance lets a flat step through.
            EXPECT_GE(step * static_cast<float>(leg.direction), -1e-6f)
                << "against the leg at " << samples[i].first;
        }
    }
    // Takes the first sample no earlier than half a frame before t, so that rounding in the summed
    // time does not pick the next frame. Past the end it gives the last sample.
    auto weightAt = [&](double t) {
        for (const auto& [time, weight] : samples)
            if (time >= t - kDt / 2) return weight;
        return samples.back().second;
    };
    EXPECT_LT(weightAt(1.0), 1e-3f);
    EXPECT_GT(weightAt(2.0), 1.0f - 1e-3f);
    EXPECT_FLOAT_EQ(samples.back().second, 0.0f);
    // Half-way through each leg the weight must lie between the ends, which rules out a jump from
    // one to the other.
    for (const double mid : {0.5, 1.5, 2.5}) {
        EXPECT_GT(weightAt(mid), 0.05f) << mid;
        EXPECT_LT(weightAt(mid), 0.95f) << mid;
    }

    EXPECT_NEAR(droopAt, 2.0, 1.5 * kDt);
    EXPECT_GT(weightAtDroop, 1.0f - 1e-3f) << "the droop starts once the weight is back at 1";
    EXPECT_FALSE(animator->GetBool("isStaticIdle"));
}

TEST_F(DoneStage, TheRideStartsAtFourSecondsThoughTheButtonIsHiddenSinceThreeTenths) {
    LoadAndShow();
    done->Done();
    // The two runs stop at 0.29 s and 0.32 s, either side of the moment the button hides.
    Run(0.29f);
    EXPECT_TRUE(button->activeSelf());
    Run(0.03f);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(Scale(), 0.0f);

    Run(3.6f);  // 3.92 s
    journal.Take();
    EXPECT_FALSE(countDown->activeSelf());
    EXPECT_FALSE(steering->enabled());
    // The droop has been on since 2 s, so it is cleared here to show that the start of the ride
    // sets it again.
    animator->SetBool("isDroop", false);
    // The ride must start although the button has long been inactive, so the wait cannot depend on
    // the button being updated.
    Run(0.1f);  // 4.02 s
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"MoveCamera:2", "ShowJoystick"}));
    EXPECT_TRUE(countDown->activeSelf());
    EXPECT_TRUE(steering->enabled());
    EXPECT_TRUE(animator->GetBool("isDroop"));
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(DoneStage, HandlePressesBeforeThePressNeverBringTheButtonBack) {
    LoadAndShow();
    engine::GameObject* handle = scene.Find("RHandle");
    // A press on the handle asks for the done button 3 s later. Done comes about 1 s after it,
    // while that request is still waiting, and the 5 s run goes well past the time it was due.
    input->InjectPointerDown(ScreenOf(handle->transform().position()));
    scene.Frame(kDt);
    input->InjectPointerUp();
    scene.Frame(kDt);
    Run(1.0f);
    done->Done();
    Run(5.0f);
    EXPECT_EQ(journal.Count("ShowDoneButton"), 0);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(DoneStage, TheNextLevelsShowingPopsFromNothing) {
    LoadAndShow();
    done->Done();
    Run(5.0f);
    // The hidden button is left at scale 0, so the next pop grows from there and not from 1.
    ASSERT_EQ(Scale(), 0.0f);
    EventCenter::Broadcast(MyEventType::ShowDoneButton);
    Run(0.1f);
    EXPECT_GT(Scale(), 0.3f);
    EXPECT_LT(Scale(), 1.2f);
    Run(0.1f);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
    // Brings the total to 0.35 s, just past the end of the 0.3 s pop.
    Run(0.15f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game
