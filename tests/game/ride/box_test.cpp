// The box: props counted once as they enter, a coin from each, the settlement every fifth prop (paid
// for every prop counted so far, added to the stored total of that moment, never wrapping), the end
// of the level 3 s after each activation with its broadcasts in order, the emptying when more than
// MaxPropNum props have been counted, and what a catch will pay, saved as pending and paid off.
#include "game/ride/box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/camera/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "tests/game/economy/coins_fixture.h"
#include "tests/game/economy/wallet_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

/// Records the broadcasts the end of a level makes, in order.
class LevelEndProbe {
public:
    std::vector<std::string> heard;
    void OnResetDragPosition() { heard.emplace_back("ResetDragPosition"); }
    void OnShowStartPanel() { heard.emplace_back("ShowStartPanel"); }
    void OnShowUpgradePanel(bool open) {
        heard.emplace_back(open ? "ShowUpgradePanel(true)" : "ShowUpgradePanel(false)");
    }
    void OnMoveCamera(int view) { heard.push_back("MoveCamera(" + std::to_string(view) + ")"); }
    void OnCompareMoney() { heard.emplace_back("CompareMoney"); }
};

// The coin panel's scene plus a physics world, the main camera, the character's animator, the money
// label, and the box container at (-0.2, 0, -4) whose first child is the inactive box: a trigger
// volume 1 m wide around (-0.2, 0.5, -4). MaxPropNum stays 0, as without a scene value, so every
// level with a prop empties the box (the container is away for 2 s after the level's end).
class BoxTest : public testing::CoinsFixture {
protected:
    static constexpr Vector3 kContainerPosition{-0.2f, 0.0f, -4.0f};

    BoxTest() {
        GameObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0.0f, 2.0f, 2.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();

        auto controller = std::make_shared<engine::AnimatorController>("Player");
        controller->AddBool("isDroop");
        controller->AddState("Idle");
        GameObject& player = scene.CreateObject("Player");
        player.SetTag("Player");
        animator = &player.AddComponent<engine::Animator>(controller);

        label = &engine::CreateUiObject(scene, "TotalMoneyText", &canvas.transform())
                     .gameObject()
                     .AddComponent<engine::Text>();
        label->text = "0";

        container = &scene.CreateObject("BoxContainer");
        container->transform().SetPosition(kContainerPosition);
        boxObject = &scene.CreateObject("Box", &container->transform());
        boxObject->SetTag("Box");
        auto& volume = boxObject->AddComponent<engine::BoxCollider>();
        volume.SetCenter({0.0f, 0.5f, 0.0f});
        volume.SetSize(Vector3(1.0f));
        volume.SetIsTrigger(true);
        box = &boxObject->AddComponent<Box>();
        box->coinTweenPanel = &panel;
        box->moneyEndPos = &target.transform();
        box->totalMoneyText = label;
        boxObject->SetActive(false);

        EventCenter::AddListener(MyEventType::ResetDragPosition,
                                 CallBack<>(&probe, &LevelEndProbe::OnResetDragPosition));
        EventCenter::AddListener(MyEventType::ShowStartPanel,
                                 CallBack<>(&probe, &LevelEndProbe::OnShowStartPanel));
        EventCenter::AddListener(MyEventType::ShowUpgradePanel,
                                 CallBack<bool>(&probe, &LevelEndProbe::OnShowUpgradePanel));
        EventCenter::AddListener(MyEventType::MoveCamera,
                                 CallBack<int>(&probe, &LevelEndProbe::OnMoveCamera));
        EventCenter::AddListener(MyEventType::CompareMoney,
                                 CallBack<>(&probe, &LevelEndProbe::OnCompareMoney));
    }

    /// What the unload does: opens the box.
    void Open() { boxObject->SetActive(true); }
    /// `count` props put into the box container inside the volume; each enters it at the next step.
    std::vector<GameObject*> Drop(int count, const std::string& tag = "Prop") {
        std::vector<GameObject*> props;
        for (int i = 0; i < count; ++i) {
            GameObject& prop = scene.CreateObject("Prop" + std::to_string(made++), &container->transform());
            prop.SetTag(tag);
            prop.transform().SetPosition(kContainerPosition +
                                         Vector3(-0.3f + 0.06f * static_cast<float>(i % 10), 0.3f,
                                                 -0.3f + 0.06f * static_cast<float>(i / 10)));
            prop.AddComponent<engine::BoxCollider>().SetSize(Vector3(0.05f));
            prop.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
            props.push_back(&prop);
        }
        Frame();
        return props;
    }
    [[nodiscard]] int StoredMoney() const { return Read(store, PrefKeys::TotalMoney); }
    /// The end of a level (3 s from the box's activation, and the count-up of the last settlement),
    /// then the next level's posing and ride until the unload opens the box again.
    void FinishLevel() { Run(3.2f + kNextRide); }
    static constexpr float kNextRide = 8.0f;

    engine::PhysicsWorld& physics = scene.AddService<engine::PhysicsWorld>(scene);
    engine::Camera* camera = nullptr;
    engine::Animator* animator = nullptr;
    engine::Text* label = nullptr;
    GameObject* container = nullptr;
    GameObject* boxObject = nullptr;
    Box* box = nullptr;
    LevelEndProbe probe;
    int made = 0;
};

TEST_F(BoxTest, EveryFifthPropSettlesForEveryPropCountedSoFar) {
    Load();
    Open();
    Drop(4);
    EXPECT_EQ(box->propNum, 4);
    EXPECT_FALSE(store.HasKey("TotalMoney"));
    Drop(1);
    EXPECT_EQ(box->money, 25);
    EXPECT_EQ(StoredMoney(), 25);  // stored at once
    EXPECT_NE(label->text, "25");  // the label counts up over 1 s
    Drop(2);                       // the 6th and 7th pay nothing yet
    EXPECT_EQ(StoredMoney(), 25);
    FinishLevel();
    EXPECT_EQ(label->text, "25");
    EXPECT_EQ(box->totalMoney, 25);
    EXPECT_FALSE(boxObject->activeSelf());

    Open();  // the next level: 3 more props, the 10th pays for all 10
    Drop(3);
    EXPECT_EQ(box->propNum, 10);
    EXPECT_EQ(box->a, 10);
    EXPECT_EQ(box->money, 50);
    EXPECT_EQ(StoredMoney(), 75);
    FinishLevel();
    EXPECT_EQ(label->text, "75");
}

// OnePropValue x (PropPriceRatio x propNum) in 32-bit floats, truncated: 5.5 x (1.1 x 5) = 30.25 pays
// 30, and 5 x (1.16 x 15) pays 87 where (5 x 1.16) x 15 would pay 86.
TEST_F(BoxTest, SettlementMultipliesInFloatsInItsOrderAndTruncates) {
    struct Case {
        float onePropValue;
        float ratio;
        int counted;  // propNum at this settlement
        int paid;
    };
    const Case cases[] = {
        {5.5f, 1.1f, 5, 30}, {5.0f, 1.0f, 10, 50}, {5.0f, 1.16f, 15, 87}, {7.7f, 2.89f, 20, 445}};
    Load();
    for (const Case& c : cases) {
        store.SetFloat("OnePropValue", c.onePropValue);
        store.SetFloat("PropPriceRatio", c.ratio);
        store.SetInt("TotalMoney", 1000);
        Open();
        Drop(5);
        EXPECT_EQ(box->propNum, c.counted);
        EXPECT_EQ(box->money, c.paid) << c.onePropValue << " x " << c.ratio;
        EXPECT_EQ(StoredMoney(), 1000 + c.paid);
        FinishLevel();
    }
}

TEST_F(BoxTest, APropIsCountedOnceAndOtherCollidersNotAtAll) {
    Load();
    Open();
    GameObject& prop = *Drop(1).front();
    EXPECT_EQ(box->propNum, 1);
    EXPECT_EQ(prop.tag(), "OldProp");
    // Out of the volume and back in.
    const Vector3 inside = prop.transform().position();
    prop.transform().SetPosition(inside + Vector3(0.0f, 3.0f, 0.0f));
    Run(0.1f);
    prop.transform().SetPosition(inside);
    Run(0.1f);
    EXPECT_EQ(box->propNum, 1);
    Drop(3, "Untagged");
    Drop(2, "OldProp");
    EXPECT_EQ(box->propNum, 1);
    EXPECT_EQ(box->a, 1);
    EXPECT_EQ(Busy(), 1);  // one coin, from the one prop
}

TEST_F(BoxTest, EachCountedPropFliesOneCoinFromItsScreenPointToTheMoneyDisplay) {
    Load();
    Open();
    const std::vector<GameObject*> props = Drop(3);
    ASSERT_EQ(PoolSize(), 3);
    for (int i = 0; i < 3; ++i) {
        const CoinTween& coin = Coin(i);
        EXPECT_TRUE(coin.isBusy());
        EXPECT_EQ(coin.accelerate, 2);
        EXPECT_EQ(coin.midPos, kMid);  // type 0
        EXPECT_EQ(coin.targetTrans.get(), &target.transform());
        EXPECT_EQ(coin.startPos,
                  camera->WorldToScreenPoint(props[static_cast<size_t>(i)]->transform().position()));
    }
    EXPECT_EQ(StoredMoney(), 0);  // a coin books nothing
}

TEST_F(BoxTest, ALevelEndsThreeSecondsAfterTheBoxOpensEvenWithNoProp) {
    Load();
    store.SetInt("TotalMoney", 40);
    Open();
    Run(0.98f);
    EXPECT_FALSE(animator->GetBool("isDroop"));
    Run(0.05f);
    EXPECT_TRUE(animator->GetBool("isDroop"));  // LetPropGo at 1 s
    Run(1.9f);
    EXPECT_TRUE(boxObject->activeSelf());
    EXPECT_TRUE(probe.heard.empty());
    Run(0.1f);
    const std::vector<std::string> order = {"ResetDragPosition", "ShowStartPanel", "ShowUpgradePanel(true)",
                                            "MoveCamera(0)", "CompareMoney"};
    EXPECT_EQ(probe.heard, order);
    EXPECT_EQ(log.Count("比较金额"), 1);
    EXPECT_FALSE(log.Contains("太多"));  // 0 props is not more than MaxPropNum 0
    EXPECT_FALSE(boxObject->activeSelf());
    EXPECT_EQ(PoolSize(), 0);  // no coin
    EXPECT_EQ(StoredMoney(), 40);

    // Each opening schedules its own end.
    probe.heard.clear();
    Open();
    Run(3.05f);
    EXPECT_EQ(probe.heard, order);
    EXPECT_EQ(log.Count("比较金额"), 2);
}

TEST_F(BoxTest, APurchaseBetweenLevelsIsNotUndoneByTheNextSettlement) {
    Load();
    Open();
    Drop(5);
    FinishLevel();
    EXPECT_EQ(StoredMoney(), 25);
    store.SetInt("TotalMoney", 5);  // the upgrade panel spent 20
    Open();
    Drop(5);
    EXPECT_EQ(box->money, 50);
    EXPECT_EQ(StoredMoney(), 55);
    FinishLevel();
    EXPECT_EQ(label->text, "55");
}

// What the unload saves as pending for a catch is what the box then pays for it, level after level
// (the counting carries over, and a purchase between levels changes the prop's worth), and each
// settlement pays its part of it off.
TEST_F(BoxTest, WhatACatchWillPayIsWhatItsSettlementsPayAndTheyPayItOff) {
    struct Level {
        int props;
        float onePropValue;
        float propPriceRatio;
        int32_t pays;  // by the every-fifth rule, for the props counted by then
    };
    const Level levels[] = {
        {4, 5.0f, 1.0f, 0},          // 4 counted: no settlement
        {3, 5.0f, 1.0f, 25},         // 7: the 5th pays 5 x 5
        {3, 5.0f, 1.0f, 50},         // 10: the 10th pays 5 x 10
        {12, 5.5f, 1.1f, 90 + 121},  // 22: the 15th pays 90 (90.75), the 20th 121
        {0, 5.5f, 1.1f, 0},
    };
    Load();
    int counted = 0;
    for (const Level& level : levels) {
        counted += level.props;
        SCOPED_TRACE(::testing::Message() << level.props << " props, " << counted << " counted");
        store.SetFloat("OnePropValue", level.onePropValue);
        store.SetFloat("PropPriceRatio", level.propPriceRatio);
        Open();
        const int32_t pending = box->PayFor(level.props);
        EXPECT_EQ(pending, level.pays);
        store.SetInt("PendingMoney", pending);
        const int32_t before = StoredMoney();
        Drop(level.props);
        EXPECT_EQ(StoredMoney() - before, pending);
        EXPECT_EQ(store.GetInt("PendingMoney", -1), 0);
        FinishLevel();
    }
}

// The money a settlement pays and what it pays off of the pending amount are one save: a kill between
// the two would otherwise leave the catch's money both paid and pending, paid again at the next start.
TEST_F(BoxTest, ASettlementSavesTheMoneyAndWhatItPaysOffTogether) {
    engine::MemorySettingsStore disk;
    std::vector<std::string> writes;
    testing::Saves saves;
    scene.AddService<engine::Settings>(std::make_unique<testing::JournalingStore>(disk, writes, &saves));
    Load();
    Open();
    disk.SetInt("PendingMoney", box->PayFor(5));
    Drop(5);
    EXPECT_EQ(saves, (testing::Saves{{"TotalMoney", "PendingMoney"}}));
    EXPECT_EQ(disk.GetInt("TotalMoney", -1), 25);
    EXPECT_EQ(disk.GetInt("PendingMoney", -1), 0);
}

TEST_F(BoxTest, TheLevelsEndClearsWhatAPropThatMissedTheBoxWouldHavePaid) {
    Load();
    Open();
    store.SetInt("PendingMoney", box->PayFor(5));  // five caught, one falls beside the box
    Drop(4);
    EXPECT_EQ(store.GetInt("PendingMoney", -1), 25);
    FinishLevel();
    EXPECT_EQ(store.GetInt("PendingMoney", -1), 0);
    EXPECT_FALSE(store.HasKey("TotalMoney"));
}

TEST_F(BoxTest, MoneyStopsAtTheTopOfTheIntegerRange) {
    struct Case {
        int stored;
        float onePropValue;
    };
    // Near the top and at it; a prop value whose product is far beyond the 32-bit range (converting
    // it unclamped would be undefined); a product just beyond it.
    const Case cases[] = {{2'147'483'640, 5.0f}, {2'147'483'647, 5.0f}, {0, 1e30f}, {1'000, 3e9f}};
    Load();
    for (const Case& c : cases) {
        store.SetInt("TotalMoney", c.stored);
        store.SetFloat("OnePropValue", c.onePropValue);
        log.Clear();
        Open();
        Drop(5);
        EXPECT_EQ(StoredMoney(), 2'147'483'647) << c.stored << " + " << c.onePropValue;
        EXPECT_GE(box->money, 0);
        FinishLevel();
        EXPECT_EQ(label->text, "2147483647");
        EXPECT_TRUE(log.Contains("2147483647")) << "a warning names the limit";
    }
}

// More than MaxPropNum props counted empties the box: the container goes out (local z to 4 in 1 s),
// comes back in from world x -2, and every child but the first (the box itself) is destroyed.
struct EmptyingCase {
    int props;
    bool empties;
};

class BoxEmptying : public BoxTest, public ::testing::WithParamInterface<EmptyingCase> {};

TEST_P(BoxEmptying, OnlyWhenMoreThanMaxPropNumPropsHaveBeenCounted) {
    const EmptyingCase c = GetParam();
    box->MaxPropNum = 20;
    Load();
    Open();
    Drop(c.props);
    EXPECT_EQ(box->propNum, c.props);
    Run(3.02f);  // ClearTheBox
    EXPECT_FALSE(boxObject->activeSelf());
    EXPECT_EQ(probe.heard.back(), "CompareMoney");  // the level ends either way
    Run(0.5f);
    const engine::Transform& held = container->transform();
    if (c.empties) {
        EXPECT_GT(held.localPosition().z, kContainerPosition.z + 1.0f);  // on its way out
    } else {
        EXPECT_EQ(held.position(), kContainerPosition);
    }
    Run(0.55f);  // the emptying step (1 s after ClearTheBox) and the end of its frame
    if (c.empties) {
        EXPECT_EQ(log.Count("太多"), 1);
        ASSERT_EQ(held.childCount(), 1);
        EXPECT_EQ(held.GetChild(0), &boxObject->transform());
        EXPECT_LT(held.position().x, -1.0f);  // coming back in from x -2
        EXPECT_EQ(held.position().z, kContainerPosition.z);
        Run(1.1f);
        EXPECT_EQ(held.position(), kContainerPosition);
    } else {
        EXPECT_EQ(log.Count("太多"), 0);
        EXPECT_EQ(held.childCount(), 1 + c.props);
        EXPECT_EQ(held.position(), kContainerPosition);
    }
}

INSTANTIATE_TEST_SUITE_P(MaxPropNum20, BoxEmptying,
                         ::testing::Values(EmptyingCase{20, false}, EmptyingCase{21, true}),
                         [](const auto& info) { return std::to_string(info.param.props) + "Props"; });

}  // namespace
}  // namespace game
