// The level start: the start press and its broadcasts, the start panel closing and coming back, the
// IK weight's blends, and the idle variants.
#include "game/posing/start_game.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/pref_keys.h"
#include "game/posing/ik_switch.h"
#include "game/posing/player_idle_state_behaviour.h"
#include "tests/game/posing/posing_fixture.h"

namespace game {
namespace {

using testing::EventJournal;
using testing::PosingScene;

constexpr const char* kClickLine = "点击开始按钮";

// The start panel: a canvas with the start button (image, button, StartGame) and its label.
class StartPanel : public PosingScene {
protected:
    StartPanel() {
        scene.AddService<engine::UiSystem>(scene);
        engine::RectTransform& canvas = engine::CreateUiObject(scene, "Canvas");
        canvas.gameObject().AddComponent<engine::Canvas>();
        engine::RectTransform& rect = engine::CreateUiObject(scene, "StartBtn", &canvas.transform());
        rect.SetSizeDelta({300.0f, 120.0f});
        button = &rect.gameObject();
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>();
        startGame = &button->AddComponent<StartGame>();
        label = &engine::CreateUiObject(scene, "Text", &rect.transform()).transform();
        player->AddComponent<IKSwitch>();
    }

    /// Presses and releases the start button, as a finger does.
    void PressStart() {
        const std::optional<engine::Vector2> at = engine::UiSystem::ScreenPointOf(*button);
        ASSERT_TRUE(at.has_value());
        input->InjectPointerDown(*at);
        scene.Frame(kDt);
        input->InjectPointerUp();
        scene.Frame(kDt);
    }

    EventJournal journal;
    engine::GameObject* button = nullptr;
    StartGame* startGame = nullptr;
    engine::Transform* label = nullptr;
};

struct LevelCase {
    const char* name;
    std::optional<int> stored;  // "NowLevel" in the store, if any
    int level;                  // what the press sends
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class StartPress : public StartPanel, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StartPress, AnnouncesThePosingStageWithTheLevelReadOnceThenClosesThePanel) {
    const LevelCase& c = GetParam();
    if (c.stored) Write(*store, PrefKeys::NowLevel, *c.stored);
    scene.Load();
    scene.Frame(kDt);
    journal.Take();

    // A listener that moves "NowLevel" in the middle of the step must not change the later payloads;
    // the log line must come after the last of the seven broadcasts and before the panel closes.
    engine::Log::Capture log;
    std::vector<std::string> timeline;
    journal.then = [&](const std::string& entry) {
        if (entry == "ShowImage:" + std::to_string(c.level)) Write(*store, PrefKeys::NowLevel, 42);
        if (log.Contains(kClickLine) && std::find(timeline.begin(), timeline.end(), "log") == timeline.end())
            timeline.push_back("log");
        timeline.push_back(entry);
    };
    PressStart();

    const std::string level = std::to_string(c.level);
    const std::vector<std::string> expected{"MoveCamera:1",
                                            "ShowImage:" + level,
                                            "ShowTargetPoints:" + level,
                                            "ShowBodySpheres:" + level,
                                            "OpenCircleCollider2D:true",
                                            "SetIKWeight:1",
                                            "OpenCameraTrigger",
                                            "log",
                                            "ShowUpgradePanel:false"};
    EXPECT_EQ(timeline, expected);
    EXPECT_EQ(log.Count(kClickLine), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, StartPress,
                         ::testing::Values(LevelCase{"NothingStored", std::nullopt, 1},
                                           LevelCase{"StoredSix", 6, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartPanel, StartPlayHidesTheButtonEnablesTheRigAndShowStartPanelBringsItBackReset) {
    ik->SetEnabled(false);
    scene.Load();
    scene.Frame(kDt);
    PressStart();
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(ik->enabled());
    EXPECT_TRUE(animator->GetBool("isStaticIdle"));

    // The ride leaves the animator slowed; the next level's start panel puts it back.
    animator->speed = 0.0f;
    journal.Take();
    EventCenter::Broadcast(MyEventType::ShowStartPanel);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(animator->GetBool("isStaticIdle"));
    EXPECT_EQ(animator->speed, 1.0f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ShowStartPanel", "SetIKWeight:0"}));
    EXPECT_TRUE(ik->enabled()) << "the rig stays enabled; only its weight moves";
}

TEST_F(StartPanel, TheLabelPulsesToEightTenthsAndEachShowingStartsThePulseAfresh) {
    scene.Load();
    Run(0.5f);
    EXPECT_NEAR(label->localScale().x, 0.8f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(label->localScale().x, 1.0f, 1e-3f);

    // Hidden mid-pulse and shown again: one pulse from rest, not two fighting ones.
    Run(0.25f);
    startGame->StartPlay();
    Run(0.1f);
    startGame->Show();
    Run(0.5f);
    EXPECT_NEAR(label->localScale().x, 0.8f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(label->localScale().x, 1.0f, 1e-3f);
}

TEST_F(StartPanel, TheStartButtonsWeightAtLoadReachesTheRigBeforeItsFirstFrame) {
    // SetIKWeight(0) goes out while the scene loads, before IKSwitch has taken its rig.
    scene.Load();
    EXPECT_EQ(journal.Count("SetIKWeight:0"), 1);
    Run(1.0f);
    EXPECT_FLOAT_EQ(IkWeight(), 0.0f);
}

class IkBlend : public PosingScene {};

TEST_F(IkBlend, TwoWeightsWithinOneSecondEndAtTheLaterOne) {
    player->AddComponent<IKSwitch>();
    scene.Load();
    scene.Frame(kDt);
    ASSERT_FLOAT_EQ(IkWeight(), 1.0f);

    EventCenter::Broadcast(MyEventType::SetIKWeight, 0);  // the start button shown
    Run(0.3f);
    const float mid = IkWeight();
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, 0.0f);
    EventCenter::Broadcast(MyEventType::SetIKWeight, 1);  // a quick press
    Run(0.7f);                                            // the first tween ends here
    Run(0.35f);
    EXPECT_FLOAT_EQ(IkWeight(), 1.0f);
}

// --- the idle variants ---

// An animator whose "Idle" state carries the hook; Enter() enters the state once more.
struct IdleRig {
    explicit IdleRig(uint32_t seed = 5489u) : scene(seed) {
        auto controller = std::make_shared<engine::AnimatorController>("Idle");
        controller->AddInteger("IdleState");
        hook = &controller->AddState("Idle").AddBehaviour<PlayerIdleStateBehaviour>();
        animator = &scene.CreateObject("Character").AddComponent<engine::Animator>(controller);
        scene.Load();
    }
    int Enter() {
        animator->Play("Idle");
        animator->Step(1.0f / 60.0f);
        return animator->GetInteger("IdleState");
    }
    engine::Scene scene;
    PlayerIdleStateBehaviour* hook;
    engine::Animator* animator;
};

TEST(PlayerIdleState, SetsTheParameterToAVariantAndLogsHowManyThereAre) {
    struct Case {
        const char* name;
        std::vector<int32_t> variants;
        std::set<int> expected;  // every value seen over the entries
        std::string logLine;     // written at each entry; empty: none
    };
    const Case cases[] = {
        {"no variants: 0", {}, {0}, ""},
        {"one variant", {7}, {7}, "1"},
        {"three variants", {3, 5, 9}, {3, 5, 9}, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IdleRig rig;
        rig.hook->m_stateIDArray = c.variants;
        rig.animator->SetInteger("IdleState", -1);
        engine::Log::Capture log;
        std::set<int> seen;
        constexpr int kEntries = 60;
        for (int i = 0; i < kEntries; ++i) seen.insert(rig.Enter());
        EXPECT_EQ(seen, c.expected);
        if (c.logLine.empty())
            EXPECT_TRUE(log.lines().empty());
        else
            EXPECT_EQ(log.Count(c.logLine), kEntries);
    }
}

TEST(PlayerIdleState, DefaultsDrawZeroOrOneFreshAtEachEntryFromTheScenesSeed) {
    auto draws = [](uint32_t seed) {
        IdleRig rig(seed);
        EXPECT_EQ(rig.hook->m_parametersName, "IdleState");
        std::vector<int> values;
        for (int i = 0; i < 40; ++i) values.push_back(rig.Enter());
        return values;
    };
    const std::vector<int> first = draws(42);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1}));
    EXPECT_EQ(draws(42), first) << "the same seed gives the same idles";
    EXPECT_NE(draws(7), first);
}

}  // namespace
}  // namespace game
