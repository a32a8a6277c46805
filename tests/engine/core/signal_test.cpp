// Signal and Connection: slots in the order connected, a connection that ends with its holder, an
// emission that survives slots changing the signal (or ending it), and a component's connections
// ending at its destroy step.
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// What a slot reaches: freed when its listener goes, so a call after that is a use after free (ASan).
struct Receiver {
    std::string name;
    std::string* journal;
    void Hear(int value) { *journal += name + std::to_string(value) + " "; }
};

// Three listeners a, b, c on one signal, each holding its connection and its receiver on the heap.
struct Listeners {
    Listeners() {
        for (const char* name : {"a", "b", "c"}) Add(name);
    }
    void Add(const std::string& name) {
        receivers[name] = std::make_unique<Receiver>(Receiver{name, &journal});
        Receiver* receiver = receivers[name].get();
        connections[name] = std::make_unique<Connection>(signal->Connect([this, receiver](int value) {
            receiver->Hear(value);
            if (const auto then = actions.find(receiver->name); then != actions.end()) {
                const std::function<void()> action = std::exchange(then->second, {});
                if (action) action();  // once
            }
        }));
    }
    // The listener goes: its connection, then what its slot reaches.
    void Drop(const std::string& name) {
        connections.erase(name);
        receivers.erase(name);
    }
    std::string Emit(int value) {
        journal.clear();
        signal->Emit(value);
        return journal;
    }

    std::unique_ptr<Signal<int>> signal = std::make_unique<Signal<int>>();
    std::map<std::string, std::unique_ptr<Receiver>> receivers;
    std::map<std::string, std::unique_ptr<Connection>> connections;
    std::map<std::string, std::function<void()>> actions;  // run by a listener's slot after it hears
    std::string journal;
};

TEST(Signal, EmitCallsEverySlotInTheOrderConnected) {
    Listeners t;
    auto& signal = t.signal;
    auto Emit = [&t](int value) { return t.Emit(value); };
    EXPECT_EQ(signal->slotCount(), 3u);
    EXPECT_EQ(Emit(1), "a1 b1 c1 ");
    EXPECT_EQ(Emit(2), "a2 b2 c2 ");
}

TEST(Signal, ASlotThatChangesTheSignalWhileItEmitsIsSafe) {
    struct Case {
        const char* what;
        std::function<void(Listeners&)> byA;  // what a does when it hears the first emission
        const char* first;
        const char* next;
    };
    const Case cases[] = {
        {"a ends its own connection", [](Listeners& t) { t.connections["a"]->Disconnect(); }, "a1 b1 c1 ",
         "b2 c2 "},
        {"a ends b's connection before b is called", [](Listeners& t) { t.connections["b"]->Disconnect(); },
         "a1 c1 ", "a2 c2 "},
        {"a destroys the listener b, receiver and all", [](Listeners& t) { t.Drop("b"); }, "a1 c1 ",
         "a2 c2 "},
        {"a destroys itself while its slot runs", [](Listeners& t) { t.connections.erase("a"); }, "a1 b1 c1 ",
         "b2 c2 "},
        {"a connects d: from the next emission on", [](Listeners& t) { t.Add("d"); }, "a1 b1 c1 ",
         "a2 b2 c2 d2 "},
        {"a empties the signal: the running emission still calls b and c",
         [](Listeners& t) { t.signal->DisconnectAll(); }, "a1 b1 c1 ", ""},
        {"a emits again: the nested emission runs inside this one", [](Listeners& t) { t.signal->Emit(9); },
         "a1 a9 b9 c9 b1 c1 ", "a2 b2 c2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listeners t;
        t.actions["a"] = [&t, &c] { c.byA(t); };
        EXPECT_EQ(t.Emit(1), c.first);
        EXPECT_EQ(t.Emit(2), c.next);
    }
}

TEST(Signal, ASignalDestroyedByItsOwnSlotFinishesTheEmissionAndLeavesItsConnectionsEmpty) {
    Listeners t;
    t.actions["a"] = [&t] { t.signal.reset(); };
    EXPECT_EQ(t.Emit(1), "a1 b1 c1 ");
    EXPECT_FALSE(t.connections["b"]->connected());
    t.connections["b"]->Disconnect();  // nothing left to disconnect from
    t.connections.clear();
}

TEST(Signal, AConnectionEndsWithItsHolderAndAMovedOneGoesOnWithTheNew) {
    Listeners t;
    Connection moved = std::move(*t.connections["b"]);
    EXPECT_FALSE(t.connections["b"]->connected());
    EXPECT_TRUE(moved.connected());
    t.connections.erase("b");  // the moved-from one is empty: destroying it ends nothing
    EXPECT_EQ(t.Emit(1), "a1 b1 c1 ");

    moved = std::move(*t.connections["c"]);  // the one it held ends
    EXPECT_EQ(t.Emit(2), "a2 c2 ");
    { const Connection gone = std::move(moved); }
    EXPECT_EQ(t.Emit(3), "a3 ");
    EXPECT_EQ(t.signal->slotCount(), 1u);
}

TEST(Signal, ACopyOfASignalStartsWithoutSlots) {
    Listeners t;
    Signal<int> copy(*t.signal);
    EXPECT_EQ(copy.slotCount(), 0u);
    copy.Emit(1);
    EXPECT_EQ(t.journal, "");
    EXPECT_EQ(t.Emit(2), "a2 b2 c2 ") << "the original keeps its own";
}

TEST(Signal, ASlotThatThrowsEndsEmitButNotEmitGuarded) {
    Signal<> signal;
    std::string journal;
    const Connection first = signal.Connect([] { throw std::runtime_error("no offline money"); });
    const Connection second = signal.Connect([&journal] { journal += "second "; });
    EXPECT_THROW(signal.Emit(), std::runtime_error);
    EXPECT_EQ(journal, "");

    Log::Capture log;
    Log::SetStdoutEnabled(false);
    signal.EmitGuarded(nullptr, "onClick");
    Log::SetStdoutEnabled(true);
    EXPECT_EQ(journal, "second ");
    EXPECT_TRUE(log.Contains("no offline money")) << ::testing::PrintToString(log.lines());
}

TEST(Signal, AnEmptySlotConnectsNothing) {
    Signal<bool> signal;
    const Connection none = signal.Connect(std::function<void(bool)>());
    EXPECT_FALSE(none.connected());
    EXPECT_EQ(signal.slotCount(), 0u);
    signal.Emit(true);
}

// A component whose operation listens to a signal.
class Hearer : public Component {
public:
    int heard = 0;
    void Hear() { ++heard; }
};

TEST(ComponentConnect, TheConnectionEndsAtTheDestroyStepAndACopyIsNotConnected) {
    Signal<> clicks;
    Scene scene;
    Hearer& original = scene.CreateObject("Hearer").AddComponent<Hearer>();
    original.Connect(clicks, &Hearer::Hear);
    scene.Load();
    Hearer& copy = *scene.Instantiate(original.gameObject()).GetComponent<Hearer>();
    clicks.Emit();
    EXPECT_EQ(original.heard, 1);
    EXPECT_EQ(copy.heard, 0) << "a copy connects itself, or its builder connects it";

    scene.Destroy(original.gameObject());
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(clicks.slotCount(), 0u);
    clicks.Emit();  // the component is freed: a call would reach freed memory
}

TEST(ComponentConnect, AComponentNeverWokenLetsGoWhenItIsFreed) {
    Signal<> clicks;
    {
        Scene scene;
        GameObject& hidden = scene.CreateObject("Hidden");
        hidden.SetActive(false);
        hidden.AddComponent<Hearer>().Connect(clicks, &Hearer::Hear);
        scene.Load();
        EXPECT_EQ(clicks.slotCount(), 1u);
    }
    EXPECT_EQ(clicks.slotCount(), 0u);
    clicks.Emit();
}

}  // namespace
}  // namespace engine
