// The game's state belongs to its scene: each state has parts of its own, the newest alive is the
// current one that the class-level operations reach, and outside any game scene there is none.
#include "game/core/game_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/scene.h"
#include "game/core/event_center.h"

namespace game {
namespace {

// A part of the state, fetched by its type. The value 3 marks the older scene's copy, and the
// default 0 shows a copy that nobody has touched yet.
struct Counter {
    int value = 0;
};

// Adds up what it hears, so the total tells which broadcasts arrived and not just how many.
class Hearer {
public:
    int heard = 0;
    void Hear(int value) { heard += value; }
};

TEST(GameState, EachSceneHasItsOwnAndTheNewestAliveIsCurrent) {
    // Current() is reached without a scene, so a state left alive by an earlier test would stop
    // this one here.
    ASSERT_EQ(GameState::Current(), nullptr);
    auto older = std::make_unique<engine::Scene>();
    GameState& a = GameState::Of(*older);
    EXPECT_EQ(&GameState::Of(*older), &a) << "one state a scene";
    EXPECT_EQ(GameState::Current(), &a);
    a.Get<Counter>().value = 3;
    Hearer inOlder;
    EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&inOlder, &Hearer::Hear));
    {
        engine::Scene newer;
        GameState& b = GameState::Of(newer);
        EXPECT_EQ(GameState::Current(), &b);
        EXPECT_EQ(b.Get<Counter>().value, 0) << "a new scene starts empty";
        // Listeners are found through the current state, so the one added for the older scene is
        // out of reach while newer is alive.
        EXPECT_FALSE(EventCenter::HasListeners(MyEventType::MoveCamera));
        Hearer inNewer;
        EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&inNewer, &Hearer::Hear));
        EventCenter::Broadcast(MyEventType::MoveCamera, 2);
        EXPECT_EQ(inNewer.heard, 2);
        EXPECT_EQ(inOlder.heard, 0) << "the older scene's table is not the current one";
    }
    EXPECT_EQ(GameState::Current(), &a) << "the older one again, once the newer is gone";
    EXPECT_EQ(a.Get<Counter>().value, 3);
    // The listener added before the inner scope still works without being added again. A total of
    // 1, not 3, shows that the earlier broadcast of 2 went only to the newer scene.
    EventCenter::Broadcast(MyEventType::MoveCamera, 1);
    EXPECT_EQ(inOlder.heard, 1);
    older.reset();
    EXPECT_EQ(GameState::Current(), nullptr);
}

TEST(GameState, OutsideAnyGameSceneTheEventCenterHasNoTable) {
    ASSERT_EQ(GameState::Current(), nullptr);
    Hearer hearer;
    EXPECT_NO_THROW(EventCenter::Broadcast(MyEventType::MoveCamera, 1));
    EXPECT_FALSE(EventCenter::HasListeners(MyEventType::MoveCamera));
    // With no state to hold a table, broadcasting and asking are harmless, but adding throws
    // because the listener would be lost.
    EXPECT_THROW(EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&hearer, &Hearer::Hear)),
                 std::logic_error);
    // Caught by hand because the text is checked too: removing reports a missing event code as a
    // runtime_error, a different type from the logic_error that adding throws.
    try {
        EventCenter::RemoveListener(MyEventType::MoveCamera, CallBack<int>(&hearer, &Hearer::Hear));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "移除监听错误：没有事件码MoveCamera");
    }
}

}  // namespace
}  // namespace game
