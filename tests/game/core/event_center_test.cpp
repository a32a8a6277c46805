/*
 * Drives EventCenter through AddListener, RemoveListener and Broadcast and checks which handlers
 * ran, in what order, and the text of the errors thrown. Listener objects write their calls to one
 * log owned by the fixture, and TakeCalls reads and empties it, so a check sees just what happened
 * since the last one. A Listener's `then` hook re-enters the center in the middle of a broadcast.
 * The table belongs to the fixture's GameState, which keeps bindings from passing between tests.
 * Handlers are rebuilt for removal instead of being kept, because bindings are matched by value.
 */
#include "game/core/event_center.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// Every handler call appends "name" or "name:payload" to one shared log; `then` runs after the entry is
// written, so a test can make a handler register, remove, broadcast or throw.
class Listener {
public:
    // Keeps a reference to the log, so the log has to outlive the listener.
    Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    void OnPlain() { Record(name_); }
    void OnInt(int value) { Record(name_ + ":" + std::to_string(value)); }
    // Has the same signature as OnInt and a different text, so two bindings can share receiver and
    // handler type and still differ in their operation.
    void OnOtherInt(int value) { Record(name_ + " other:" + std::to_string(value)); }
    void OnBool(bool value) { Record(name_ + (value ? ":true" : ":false")); }
    // Writes to the log directly because Record is not const, so `then` does not run for this
    // handler. The push is allowed in a const method since log_ is a reference.
    void OnPlainConst() const { log_.push_back(name_ + " const"); }
    void OnIntFloat(int a, float b) { Record(fmt::format("{}:{} {}", name_, a, b)); }
    void OnFive(int a, bool b, float c, double d, std::string e) {
        Record(fmt::format("{}:{} {} {} {} {}", name_, a, b, c, d, e));
    }

    // Empty by default. Once set it runs at each recorded call until it is cleared, so a hook that
    // must act once needs its own guard.
    std::function<void()> then;

private:
    // The entry goes in before `then` runs. Calls made by a nested broadcast therefore appear
    // after their cause, and a handler that throws has still left its entry.
    void Record(std::string entry) {
        log_.push_back(std::move(entry));
        if (then) then();
    }

    std::string name_;
    std::vector<std::string>& log_;
};

// Adds nothing of its own; it gives a receiver whose class differs from the class that declares
// the operation.
class DerivedListener : public Listener {
public:
    using Listener::Listener;
};

// A handler operation that a subclass overrides, and one on a second base class (whose receiver
// sits at an offset inside the object).
class Speaker {
public:
    virtual ~Speaker() = default;
    // The text names the class whose code ran, which shows whether a binding made through the base
    // reached the override.
    virtual void Speak(int value) { said.push_back("speaker:" + std::to_string(value)); }
    std::vector<std::string> said;
};
class Loud : public Speaker {
public:
    void Speak(int value) override { said.push_back("loud:" + std::to_string(value)); }
};
class Counter {
public:
    void Count(int value) { total += value; }
    int total = 0;
};
// Counter is the second base, so a pointer to the whole object must be adjusted before Count can
// run on it. An unadjusted pointer would make Count change the wrong memory.
class LoudCounter : public Loud, public Counter {};

// A free function has no receiver to carry a log, so FreeHandler reaches its log through this
// pointer. A test must set it before FreeHandler can be called, and clears it before its local log
// goes away.
std::vector<std::string>* freeFunctionLog = nullptr;
void FreeHandler(int value) {
    freeFunctionLog->push_back("free:" + std::to_string(value));
}

// The message of the std::runtime_error that `action` throws.
std::string ErrorOf(const std::function<void()>& action) {
    // Catches std::runtime_error alone; another exception type passes through and fails the test.
    // The text for the case without an error keeps a missing throw from looking like an empty
    // message.
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

// The four listeners share `log`, which is declared before them because they take a reference to
// it in their initialisers.
class EventCenterTest : public ::testing::Test {
protected:
    // A game state of the test's own (as a scene has): the table starts empty.
    void FreshTable() {
        // Destroys the old state before the new one is built. Plain assignment of a new pointer
        // would build the second state while the first was still alive.
        state.reset();
        state = std::make_unique<GameState>();
    }

    // The log so far, joined by spaces; empties it.
    std::string TakeCalls() {
        // Puts a space between entries but none before the first, so two calls give \"a:1 b:1\"
        // and no calls give an empty string. Emptying the log is what makes consecutive checks
        // independent.
        std::string joined;
        for (const std::string& entry : log) joined += (joined.empty() ? "" : " ") + entry;
        log.clear();
        return joined;
    }

    std::unique_ptr<GameState> state = std::make_unique<GameState>();
    std::vector<std::string> log;
    Listener a{"a", log};
    Listener b{"b", log};
    Listener c{"c", log};
    Listener d{"d", log};
};

TEST(MyEventTypeTest, ValuesAndNamesAreTheDocumentedOnes) {
    // The position in this list is the expected numeric value, so StartGame is 0 and MoveCar is
    // 27. Inserting or moving a line shifts the values after it.
    const std::vector<std::pair<MyEventType, std::string_view>> events = {
        {MyEventType::StartGame, "StartGame"},
        {MyEventType::DragToMove, "DragToMove"},
        {MyEventType::DoneBtn, "DoneBtn"},
        {MyEventType::MoveCamera, "MoveCamera"},
        {MyEventType::ShowImage, "ShowImage"},
        {MyEventType::HideImage, "HideImage"},
        {MyEventType::ShowTargetPoints, "ShowTargetPoints"},
        {MyEventType::HideTargetPoints, "HideTargetPoints"},
        {MyEventType::ShowBodySpheres, "ShowBodySpheres"},
        {MyEventType::HideBodySpheres, "HideBodySpheres"},
        {MyEventType::MoveDragColliderPosition, "MoveDragColliderPosition"},
        {MyEventType::ShowJoystick, "ShowJoystick"},
        {MyEventType::HideJoystick, "HideJoystick"},
        {MyEventType::OpenCircleCollider2D, "OpenCircleCollider2D"},
        {MyEventType::AutoDrop, "AutoDrop"},
        {MyEventType::StopCountTimer, "StopCountTimer"},
        {MyEventType::ShowUpgradePanel, "ShowUpgradePanel"},
        {MyEventType::ShowStartPanel, "ShowStartPanel"},
        {MyEventType::ResetDragPosition, "ResetDragPosition"},
        {MyEventType::ChangeCam, "ChangeCam"},
        {MyEventType::SetIKWeight, "SetIKWeight"},
        {MyEventType::RandomProp, "RandomProp"},
        {MyEventType::ShowGuideHand, "ShowGuideHand"},
        {MyEventType::ShowDoneButton, "ShowDoneButton"},
        {MyEventType::ShowDropBtn, "ShowDropBtn"},
        {MyEventType::OpenCameraTrigger, "OpenCameraTrigger"},
        {MyEventType::CompareMoney, "CompareMoney"},
        {MyEventType::MoveCar, "MoveCar"},
    };
    // Stops here when the list and the enumeration differ in length, so an added event cannot be
    // left out of the list unnoticed.
    ASSERT_EQ(static_cast<int32_t>(events.size()), kMyEventTypeCount);
    for (size_t value = 0; value < events.size(); ++value) {
        EXPECT_EQ(static_cast<int32_t>(events[value].first), static_cast<int32_t>(value));
        EXPECT_EQ(ToString(events[value].first), events[value].second);
    }
    // 28 is the first value past the end and -1 the last before the start. Both fall back to the
    // number as text, which the error message for event 99 below relies on.
    EXPECT_EQ(ToString(static_cast<MyEventType>(28)), "28");
    EXPECT_EQ(ToString(static_cast<MyEventType>(-1)), "-1");
}

// These names are spliced into the error messages, so their exact spelling counts: a comma and a
// space between arguments, const and reference kept, and the namespace written out for an
// enumeration.
TEST(CallBackTest, HandlerTypeNames) {
    EXPECT_EQ(CallBack<>::TypeName(), "CallBack");
    EXPECT_EQ(CallBack<int>::TypeName(), "CallBack<int>");
    EXPECT_EQ(CallBack<bool>::TypeName(), "CallBack<bool>");
    EXPECT_EQ((CallBack<int, float>::TypeName()), "CallBack<int, float>");
    EXPECT_EQ(CallBack<const std::string&>::TypeName(), "CallBack<const std::string&>");
    EXPECT_EQ((CallBack<int, bool, float, double, std::string>::TypeName()),
              "CallBack<int, bool, float, double, std::string>");
    EXPECT_EQ(CallBack<MyEventType>::TypeName(), "CallBack<game::MyEventType>");
}

// Each misuse throws its fixed message, calls no handler and leaves the table as it was: `after` then
// still reaches the handlers registered by `setup` (and only those).
TEST_F(EventCenterTest, MisuseThrowsTheFixedMessageAndChangesNothing) {
    // One misuse, run in the order of its fields: `setup` fills the table, `misuse` must throw
    // `message`, and `after` probes the table, which must then yield `callsAfter`. An empty
    // `callsAfter` means that no handler may have run.
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::function<void()> misuse;
        std::string message;
        std::function<void()> after;
        std::string callsAfter;
    };
    const std::vector<Case> cases = {
        {"adding a CallBack<bool> to an event holding CallBack<int>",
         [&] { EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&a, &Listener::OnInt)); },
         [&] { EventCenter::AddListener(MyEventType::MoveCamera, CallBack<bool>(&b, &Listener::OnBool)); },
         "尝试为事件MoveCamera添加不同类型的委托，当前事件所对应的委托是CallBack<int>，要添加的委托类型为"
         "CallBack<bool>",
         [] { EventCenter::Broadcast(MyEventType::MoveCamera, 2); }, "a:2"},
        {"adding a plain CallBack to an event holding CallBack<int>",
         [&] { EventCenter::AddListener(MyEventType::ShowImage, CallBack<int>(&a, &Listener::OnInt)); },
         [&] { EventCenter::AddListener(MyEventType::ShowImage, CallBack(&b, &Listener::OnPlain)); },
         "尝试为事件ShowImage添加不同类型的委托，当前事件所对应的委托是CallBack<int>，要添加的委托类型为"
         "CallBack",
         [] { EventCenter::Broadcast(MyEventType::ShowImage, 1); }, "a:1"},
        {"adding a handler of two arguments that differ in one",
         [&] {
             // Both types begin with int and differ in the second argument, so the whole argument
             // list must be compared. The refused handler is empty, which shows that its type is
             // checked even when it brings no binding.
             EventCenter::AddListener(MyEventType::RandomProp,
                                      CallBack<int, float>(&a, &Listener::OnIntFloat));
         },
         [] { EventCenter::AddListener(MyEventType::RandomProp, CallBack<int, std::string>()); },
         "尝试为事件RandomProp添加不同类型的委托，"
         "当前事件所对应的委托是CallBack<int, float>，要添加的委托类型为CallBack<int, std::string>",
         [] { EventCenter::Broadcast(MyEventType::RandomProp, 3, 0.5f); }, "a:3 0.5"},
        {"removing from an event that has no entry", [] {},
         [&] { EventCenter::RemoveListener(MyEventType::ShowImage, CallBack<int>(&a, &Listener::OnInt)); },
         "移除监听错误：没有事件码ShowImage",
         [&] {  // no entry was made: any handler type may still register
             // Registering CallBack<bool> works here although the failed removal used
             // CallBack<int>, so the attempt left no type behind.
             EventCenter::AddListener(MyEventType::ShowImage, CallBack<bool>(&a, &Listener::OnBool));
             EventCenter::Broadcast(MyEventType::ShowImage, true);
         },
         "a:true"},
        {"removing from an event outside the enumeration", [] {},
         [&] { EventCenter::RemoveListener(static_cast<MyEventType>(99), CallBack(&a, &Listener::OnPlain)); },
         "移除监听错误：没有事件码99", [] {}, ""},
        {"removing from an entry that holds no handler",
         [] { EventCenter::AddListener(MyEventType::HideImage, CallBack()); },
         [&] { EventCenter::RemoveListener(MyEventType::HideImage, CallBack(&a, &Listener::OnPlain)); },
         "移除监听错误：事件HideImage没有对应的委托",
         [&] {  // the entry is still there, still empty, and now takes a handler
             // The first AddListener, with an empty handler, did create an entry. That is why the
             // message differs from the one for an event without an entry.
             EventCenter::AddListener(MyEventType::HideImage, CallBack(&a, &Listener::OnPlain));
             EventCenter::Broadcast(MyEventType::HideImage);
         },
         "a"},
        {"removing a CallBack<bool> from an event holding CallBack<int>",
         [&] { EventCenter::AddListener(MyEventType::SetIKWeight, CallBack<int>(&a, &Listener::OnInt)); },
         [&] {
             // A wrong handler type throws here, whereas a binding of the right type that is
             // simply absent is ignored without an error.
             EventCenter::RemoveListener(MyEventType::SetIKWeight, CallBack<bool>(&a, &Listener::OnBool));
         },
         "移除监听错误：尝试为事件SetIKWeight移除不同类型的委托，当前委托类型为CallBack<int>，要移除的委托"
         "类型为CallBack<bool>",
         [] { EventCenter::Broadcast(MyEventType::SetIKWeight, 1); }, "a:1"},
        {"a plain broadcast of an event holding CallBack<int>",
         [&] {
             // Two handlers, so that the probe afterwards shows the failed broadcast dropped
             // neither of them and kept their order.
             EventCenter::AddListener(MyEventType::SetIKWeight, CallBack<int>(&a, &Listener::OnInt));
             EventCenter::AddListener(MyEventType::SetIKWeight, CallBack<int>(&b, &Listener::OnInt));
         },
         [] { EventCenter::Broadcast(MyEventType::SetIKWeight); },
         "广播事件错误：事件SetIKWeight对应委托具有不同的类型",
         [] { EventCenter::Broadcast(MyEventType::SetIKWeight, 0); }, "a:0 b:0"},
        {"a bool broadcast of an event holding CallBack<int>",
         [&] { EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&a, &Listener::OnInt)); },
         [] { EventCenter::Broadcast(MyEventType::MoveCamera, true); },
         "广播事件错误：事件MoveCamera对应委托具有不同的类型",
         [] { EventCenter::Broadcast(MyEventType::MoveCamera, 0); }, "a:0"},
        {"a broadcast of an entry that holds no handler",
         [] { EventCenter::AddListener(MyEventType::DoneBtn, CallBack()); },
         [] { EventCenter::Broadcast(MyEventType::DoneBtn); },
         "广播事件错误：事件DoneBtn对应委托具有不同的类型", [] {}, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Needed for each case because they reuse events: the first leaves a CallBack<int> on
        // MoveCamera, and a later one registers on MoveCamera again and expects \"a:0\" from a
        // single handler.
        FreshTable();
        test.setup();
        EXPECT_EQ(ErrorOf(test.misuse), test.message);
        // Checked before `after` runs, so a handler called by the misuse itself cannot be mistaken
        // for one called by the probe.
        EXPECT_EQ(TakeCalls(), "");
        test.after();
        EXPECT_EQ(TakeCalls(), test.callsAfter);
    }
}

// An empty handler registered first fixes no type: the entry holds no handler until a real one comes.
TEST_F(EventCenterTest, AnEntryHoldingNoHandlerTakesAnyType) {
    // The entry now exists with no handler in it, so the CallBack<int> on the next line is
    // accepted despite the different type. After that the type is fixed, and the same empty
    // CallBack<int, float> is refused.
    EventCenter::AddListener(MyEventType::RandomProp, CallBack<int, float>());
    EventCenter::AddListener(MyEventType::RandomProp, CallBack<int>(&a, &Listener::OnInt));
    EXPECT_EQ(
        ErrorOf([&] { EventCenter::AddListener(MyEventType::RandomProp, CallBack<int, float>()); }),
        "尝试为事件RandomProp添加不同类型的委托，当前事件所对应的委托是CallBack<int>，要添加的委托类型为"
        "CallBack<int, float>");
    EventCenter::Broadcast(MyEventType::RandomProp, 3);
    EXPECT_EQ(TakeCalls(), "a:3");
}

TEST_F(EventCenterTest, BroadcastWithoutAnEntryIsSilent) {
    EventCenter::Broadcast(MyEventType::StartGame);
    EventCenter::Broadcast(MyEventType::DoneBtn);
    EventCenter::Broadcast(MyEventType::MoveCamera, true);  // a wrong payload goes unnoticed too
    // Gives the table an entry for another event with a matching payload type; the broadcast below
    // must not reach it.
    EventCenter::AddListener(MyEventType::ShowImage, CallBack<int>(&a, &Listener::OnInt));
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, 1);
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(EventCenterTest, HandlersRunInRegistrationOrderWithThePayload) {
    // The order c, a, d, b is neither alphabetical nor that of the fixture's members, so sorting
    // by name or by address would not pass for registration order.
    EventCenter::AddListener(MyEventType::OpenCircleCollider2D, CallBack<bool>(&c, &Listener::OnBool));
    EventCenter::AddListener(MyEventType::OpenCircleCollider2D, CallBack<bool>(&a, &Listener::OnBool));
    EventCenter::AddListener(MyEventType::OpenCircleCollider2D, CallBack<bool>(&d, &Listener::OnBool));
    EventCenter::AddListener(MyEventType::OpenCircleCollider2D, CallBack<bool>(&b, &Listener::OnBool));
    EventCenter::Broadcast(MyEventType::OpenCircleCollider2D, true);
    EXPECT_EQ(TakeCalls(), "c:true a:true d:true b:true");
    EventCenter::Broadcast(MyEventType::OpenCircleCollider2D, false);
    EXPECT_EQ(TakeCalls(), "c:false a:false d:false b:false");
}

TEST_F(EventCenterTest, DoubleRegistrationRunsTwiceAndOneRemovalLeavesOne) {
    // The same receiver and operation twice makes two bindings, not one. A removal takes out one
    // of them, so each AddListener needs its own RemoveListener.
    EventCenter::AddListener(MyEventType::HideJoystick, CallBack(&a, &Listener::OnPlain));
    EventCenter::AddListener(MyEventType::HideJoystick, CallBack(&a, &Listener::OnPlain));
    EventCenter::Broadcast(MyEventType::HideJoystick);
    EXPECT_EQ(TakeCalls(), "a a");
    EventCenter::RemoveListener(MyEventType::HideJoystick, CallBack(&a, &Listener::OnPlain));
    EventCenter::Broadcast(MyEventType::HideJoystick);
    EXPECT_EQ(TakeCalls(), "a");
}

TEST_F(EventCenterTest, RemovalTakesOutTheLastOccurrence) {
    EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&a, &Listener::OnInt));
    EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&b, &Listener::OnInt));
    EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&a, &Listener::OnInt));
    // The list is a, b, a. Taking the last a leaves \"a:1 b:1\"; taking the first would leave
    // \"b:1 a:1\", so the order of the calls tells the two apart.
    EventCenter::RemoveListener(MyEventType::MoveCamera, CallBack<int>(&a, &Listener::OnInt));
    EventCenter::Broadcast(MyEventType::MoveCamera, 1);
    EXPECT_EQ(TakeCalls(), "a:1 b:1");
}

// A binding is its receiver and its operation: a rebuilt pair removes, any other pair of the same
// handler type is absent and changes nothing, without an error.
TEST_F(EventCenterTest, RemovalMatchesReceiverAndOperation) {
    std::vector<std::string> freeLog;
    freeFunctionLog = &freeLog;
    EventCenter::AddListener(MyEventType::ShowImage, CallBack<int>(&a, &Listener::OnInt));
    // The three removals each miss in one way: another receiver, another operation on the same
    // receiver, and a function with no receiver. They share the type CallBack<int>, so the type
    // check passes and nothing throws.
    EventCenter::RemoveListener(MyEventType::ShowImage, CallBack<int>(&b, &Listener::OnInt));
    EventCenter::RemoveListener(MyEventType::ShowImage, CallBack<int>(&a, &Listener::OnOtherInt));
    EventCenter::RemoveListener(MyEventType::ShowImage, CallBack<int>(&FreeHandler));
    EventCenter::Broadcast(MyEventType::ShowImage, 4);
    EXPECT_EQ(TakeCalls(), "a:4");

    EventCenter::RemoveListener(MyEventType::ShowImage, CallBack<int>(&a, &Listener::OnInt));
    EventCenter::Broadcast(MyEventType::ShowImage, 4);
    EXPECT_EQ(TakeCalls(), "");
    // The log it points to is local to this test, so the pointer is cleared before that log is
    // destroyed.
    freeFunctionLog = nullptr;
}

TEST_F(EventCenterTest, RemovingTheOnlyHandlerDeletesTheEntry) {
    EventCenter::AddListener(MyEventType::MoveCamera, CallBack<int>(&a, &Listener::OnInt));
    EventCenter::RemoveListener(MyEventType::MoveCamera, CallBack<int>(&a, &Listener::OnInt));
    // The second removal reports a missing event and not an event without a handler. That message
    // is the evidence that the entry itself went with its last handler.
    EXPECT_EQ(ErrorOf([&] {
                  EventCenter::RemoveListener(MyEventType::MoveCamera, CallBack<int>(&a, &Listener::OnInt));
              }),
              "移除监听错误：没有事件码MoveCamera");
    // With the entry gone its handler type is free again.
    EventCenter::AddListener(MyEventType::MoveCamera, CallBack<bool>(&b, &Listener::OnBool));
    EventCenter::Broadcast(MyEventType::MoveCamera, true);
    EXPECT_EQ(TakeCalls(), "b:true");
}

TEST_F(EventCenterTest, RemovalDuringABroadcastTakesEffectFromTheNext) {
    EventCenter::AddListener(MyEventType::ShowBodySpheres, CallBack<int>(&a, &Listener::OnInt));
    EventCenter::AddListener(MyEventType::ShowBodySpheres, CallBack<int>(&b, &Listener::OnInt));
    // Runs inside a's call, before b has had its turn. b is still called in this broadcast, so a
    // running broadcast keeps to the handlers it began with.
    a.then = [&] {
        EventCenter::RemoveListener(MyEventType::ShowBodySpheres, CallBack<int>(&b, &Listener::OnInt));
    };
    EventCenter::Broadcast(MyEventType::ShowBodySpheres, 1);
    EXPECT_EQ(TakeCalls(), "a:1 b:1");
    a.then = nullptr;
    EventCenter::Broadcast(MyEventType::ShowBodySpheres, 2);
    EXPECT_EQ(TakeCalls(), "a:2");
}

TEST_F(EventCenterTest, RegistrationDuringABroadcastTakesEffectFromTheNext) {
    EventCenter::AddListener(MyEventType::ShowStartPanel, CallBack(&a, &Listener::OnPlain));
    bool added = false;
    a.then = [&] {
        // Without this guard the second broadcast would run the hook again and register b and c
        // once more, and c would then be recorded twice.
        if (added) return;
        added = true;
        EventCenter::AddListener(MyEventType::ShowStartPanel, CallBack(&b, &Listener::OnPlain));
        // Changes the entry of a different event during the broadcast; c runs later, when its own
        // event is sent.
        EventCenter::AddListener(MyEventType::ResetDragPosition, CallBack(&c, &Listener::OnPlain));
    };
    EventCenter::Broadcast(MyEventType::ShowStartPanel);
    EXPECT_EQ(TakeCalls(), "a");
    EventCenter::Broadcast(MyEventType::ShowStartPanel);
    EventCenter::Broadcast(MyEventType::ResetDragPosition);
    EXPECT_EQ(TakeCalls(), "a b c");
}

// The last handlers of an event remove themselves: the entry goes while its broadcast still runs.
TEST_F(EventCenterTest, HandlersRemovingThemselvesFinishTheBroadcast) {
    EventCenter::AddListener(MyEventType::ShowDropBtn, CallBack(&a, &Listener::OnPlain));
    EventCenter::AddListener(MyEventType::ShowDropBtn, CallBack(&b, &Listener::OnPlain));
    // a's removal leaves b alone in the entry, and b's removal then deletes the entry. b must
    // still be reached after the first change, and the broadcast must end normally after the
    // second.
    a.then = [&] { EventCenter::RemoveListener(MyEventType::ShowDropBtn, CallBack(&a, &Listener::OnPlain)); };
    b.then = [&] { EventCenter::RemoveListener(MyEventType::ShowDropBtn, CallBack(&b, &Listener::OnPlain)); };
    EventCenter::Broadcast(MyEventType::ShowDropBtn);
    EXPECT_EQ(TakeCalls(), "a b");
    // The entry is gone by now, so this broadcast finds nothing and is silent instead of throwing
    // as it would for an entry without a handler.
    EventCenter::Broadcast(MyEventType::ShowDropBtn);
    EXPECT_EQ(TakeCalls(), "");
}

// The drop started by the count-down's AutoDrop stops the count-down and hides the joystick from
// inside the AutoDrop broadcast; the outer broadcast then goes on to its next handler.
TEST_F(EventCenterTest, NestedBroadcastRunsToCompletionInsideTheOuter) {
    Listener drop{"drop", log};
    Listener countDown{"countDown", log};
    Listener joystick{"joystick", log};
    EventCenter::AddListener(MyEventType::AutoDrop, CallBack(&drop, &Listener::OnPlain));
    EventCenter::AddListener(MyEventType::AutoDrop, CallBack(&d, &Listener::OnPlain));
    EventCenter::AddListener(MyEventType::StopCountTimer, CallBack(&countDown, &Listener::OnPlain));
    EventCenter::AddListener(MyEventType::HideJoystick, CallBack(&joystick, &Listener::OnPlain));
    drop.then = [&] {
        EventCenter::Broadcast(MyEventType::StopCountTimer);
        EventCenter::Broadcast(MyEventType::HideJoystick);
        // Marks the moment both inner broadcasts have returned. If they were queued until the
        // outer one ended, this entry would stand before \"countDown\" and \"joystick\".
        log.emplace_back("drop done");
    };
    EventCenter::Broadcast(MyEventType::AutoDrop);
    EXPECT_EQ(TakeCalls(), "drop countDown joystick drop done d");
}

TEST_F(EventCenterTest, AnExceptionInAHandlerStopsTheLaterBindings) {
    EventCenter::AddListener(MyEventType::CompareMoney, CallBack(&a, &Listener::OnPlain));
    EventCenter::AddListener(MyEventType::CompareMoney, CallBack(&b, &Listener::OnPlain));
    EventCenter::AddListener(MyEventType::CompareMoney, CallBack(&c, &Listener::OnPlain));
    // Record has already logged \"b\" when this throws, so the log reads \"a b\" with c missing,
    // and the exception comes out of Broadcast unchanged.
    b.then = [] { throw std::runtime_error("money store gone"); };
    EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(MyEventType::CompareMoney); }), "money store gone");
    EXPECT_EQ(TakeCalls(), "a b");
    b.then = nullptr;
    // The same broadcast again, now without the throw: c runs, so the interrupted one removed no
    // binding.
    EventCenter::Broadcast(MyEventType::CompareMoney);
    EXPECT_EQ(TakeCalls(), "a b c");
}

// A combined handler registers its bindings in order and is removed as one run of them.
TEST_F(EventCenterTest, CombinedHandlersAddAndRemoveAsARun) {
    // Builds a new combined handler at each call, so the removal below has to match by the
    // bindings and their order, not by the identity of one object.
    const auto pair = [&] {
        return CallBack<int>::Combine(CallBack<int>(&a, &Listener::OnInt),
                                      CallBack<int>(&b, &Listener::OnInt));
    };
    EventCenter::AddListener(MyEventType::ShowTargetPoints, CallBack<int>(&c, &Listener::OnInt));
    EventCenter::AddListener(MyEventType::ShowTargetPoints, pair());
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, 1);
    EXPECT_EQ(TakeCalls(), "c:1 a:1 b:1");

    // a and b apart are not the run (a, b): nothing is removed.
    EventCenter::RemoveListener(
        MyEventType::ShowTargetPoints,
        CallBack<int>::Combine(CallBack<int>(&c, &Listener::OnInt), CallBack<int>(&b, &Listener::OnInt)));
    // The list is c, a, b. c and b are both in it, but a stands between them, so the run (c, b) is
    // not found and no binding is taken out singly.
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, 2);
    EXPECT_EQ(TakeCalls(), "c:2 a:2 b:2");

    // a and b stand next to each other in this order, so both go in one removal and c, registered
    // before them, stays.
    EventCenter::RemoveListener(MyEventType::ShowTargetPoints, pair());
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, 3);
    EXPECT_EQ(TakeCalls(), "c:3");
}

TEST_F(EventCenterTest, CombiningLeavesTheOperandsUnchanged) {
    const CallBack<int> first(&a, &Listener::OnInt);
    const CallBack<int> second(&b, &Listener::OnInt);
    const CallBack<int> both = CallBack<int>::Combine(first, second);
    // Takes (a) out of (a, b) and returns what is left. The size check on `both` comes after this
    // line, so it shows that Remove leaves its operand whole as well.
    const CallBack<int> rest = CallBack<int>::Remove(both, first);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(both.size(), 2u);
    // Equal although the two were made in different ways: one is left over from a removal and the
    // other was built directly.
    EXPECT_EQ(rest, second);
    // A handler can be called without the event center; it runs its bindings in order with the
    // given argument.
    both(5);
    EXPECT_EQ(TakeCalls(), "a:5 b:5");
}

// Const operations, operations inherited by the receiver's class and free functions bind and match
// like plain member operations.
TEST_F(EventCenterTest, EveryKindOfBindingIsCalledAndRemovedWhenRebuilt) {
    std::vector<std::string> freeLog;
    freeFunctionLog = &freeLog;
    DerivedListener derived{"derived", log};
    // Refers to the same object as a, but its address has a pointer-to-const type, which is the
    // receiver type used with the const operation.
    const Listener& constA = a;
    EventCenter::AddListener(MyEventType::ChangeCam, CallBack(&constA, &Listener::OnPlainConst));
    EventCenter::AddListener(MyEventType::ChangeCam, CallBack(&derived, &Listener::OnPlain));
    // Binds on MoveCar the pair that is later removed from ChangeCam, where it is absent. The
    // MoveCar broadcast at the end shows that a removal stays within its own event.
    EventCenter::AddListener(MyEventType::MoveCar, CallBack(&a, &Listener::OnPlain));
    EventCenter::AddListener(MyEventType::RandomProp, CallBack<int>(&FreeHandler));
    EventCenter::Broadcast(MyEventType::ChangeCam);
    EventCenter::Broadcast(MyEventType::RandomProp, 7);
    EXPECT_EQ(TakeCalls(), "a const derived");
    EXPECT_EQ(freeLog, std::vector<std::string>{"free:7"});

    // The receiver is the same object but the operation is OnPlain and not OnPlainConst, so
    // nothing matches and both handlers remain.
    EventCenter::RemoveListener(MyEventType::ChangeCam, CallBack(&a, &Listener::OnPlain));  // not const
    EventCenter::Broadcast(MyEventType::ChangeCam);
    EXPECT_EQ(TakeCalls(), "a const derived");

    EventCenter::RemoveListener(MyEventType::ChangeCam, CallBack(&constA, &Listener::OnPlainConst));
    EventCenter::RemoveListener(MyEventType::ChangeCam, CallBack(&derived, &Listener::OnPlain));
    EventCenter::RemoveListener(MyEventType::RandomProp, CallBack<int>(&FreeHandler));
    EventCenter::Broadcast(MyEventType::ChangeCam);
    // RandomProp has lost its single handler, so this reaches nobody and freeLog keeps its one
    // entry from before.
    EventCenter::Broadcast(MyEventType::RandomProp, 7);
    EventCenter::Broadcast(MyEventType::MoveCar);
    EXPECT_EQ(TakeCalls(), "a");
    EXPECT_EQ(freeLog.size(), 1u);
    freeFunctionLog = nullptr;
}

// The payload's static types select the handler type, for every arity.
TEST_F(EventCenterTest, FiveArgumentsReachTheirHandlerInOrder) {
    // The five types are all different, so an argument passed in the wrong place would show in the
    // text or fail to match the handler type.
    EventCenter::AddListener(MyEventType::StartGame,
                             CallBack<int, bool, float, double, std::string>(&a, &Listener::OnFive));
    EventCenter::Broadcast(MyEventType::StartGame, 1, true, 2.5f, 3.25, std::string("x"));
    EXPECT_EQ(TakeCalls(), "a:1 true 2.5 3.25 x");
    // Here \"x\" is a const char* and not a std::string. Broadcast does not convert it to suit the
    // handler, so the types differ and the call throws; callers must pass exactly the registered
    // types.
    EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(MyEventType::StartGame, 1, true, 2.5f, 3.25, "x"); }),
              "广播事件错误：事件StartGame对应委托具有不同的类型");
    EXPECT_EQ(TakeCalls(), "");
}

// Virtual operations run the receiver's own override, and an operation of a second base class gets
// that base's part of the object.
TEST_F(EventCenterTest, VirtualAndSecondBaseOperationsReachTheRightCode) {
    LoudCounter receiver;
    // The static type is Speaker while the object is a LoudCounter, so the binding is made from
    // the base alone and the override has to be found when the call is made.
    Speaker& speaker = receiver;
    EventCenter::AddListener(MyEventType::RandomProp, CallBack<int>(&speaker, &Speaker::Speak));
    // Passes the address of the whole object for an operation of its second base. A total of 3
    // shows that Count ran on the Counter part.
    EventCenter::AddListener(MyEventType::RandomProp, CallBack<int>(&receiver, &Counter::Count));
    EventCenter::Broadcast(MyEventType::RandomProp, 3);
    EXPECT_EQ(receiver.said, std::vector<std::string>{"loud:3"});
    EXPECT_EQ(receiver.total, 3);
    // Rebuilt from the same address and operation, it takes out Count and leaves Speak, though
    // both bindings belong to one object. The next payload of 4 therefore reaches `said` but
    // leaves the total at 3.
    EventCenter::RemoveListener(MyEventType::RandomProp, CallBack<int>(&receiver, &Counter::Count));
    EventCenter::Broadcast(MyEventType::RandomProp, 4);
    EXPECT_EQ(receiver.said, (std::vector<std::string>{"loud:3", "loud:4"}));
    EXPECT_EQ(receiver.total, 3);
}

}  // namespace
}  // namespace game
