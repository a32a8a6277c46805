#pragma once
// The event center: the one channel through which components that the scene does not wire together
// talk. A listener registers a handler (CallBack, call_back.h) for a MyEventType; a broadcaster
// announces the event with zero to five payload values, whose static types select the handler type
// (none: CallBack, an int: CallBack<int>, a bool: CallBack<bool>, ...).
//
// - One table holds, per event, the combined handler of its listeners. It is a part of the scene's
//   GameState (game_state.h): the class-level operations reach the current game scene's table, and a
//   component's Listen its own scene's; a new scene starts with an empty table. An entry appears
//   with the first registration and goes when its last binding is removed. All handlers of one event
//   have one exact handler type, the type of the first registration after the entry appeared.
// - AddListener appends (the same binding added twice is called twice); RemoveListener takes out the
//   last occurrence of the binding, and a binding that is not there is no error.
// - Broadcast calls the bindings synchronously, in registration order. An event without an entry is a
//   silent no-op. It calls the list the entry held when it began: registrations and removals made by
//   handlers take effect from the next broadcast; a handler may broadcast, and that nested broadcast
//   runs to completion inside the outer one. An unchanged list is walked in place (nothing allocated).
// - Misuse (another handler type, removing from an event without handlers) throws std::runtime_error
//   with the event center's fixed message and changes nothing. An exception thrown by a handler leaves
//   Broadcast at once: the later bindings are not called.
// - Outside any game scene there is no table: a broadcast calls nothing, AddListener throws
//   std::logic_error, RemoveListener the missing-event error.
// - Main thread only: the table has no lock.
//
// The table is an array indexed by the event's value (an unordered_map holds values outside the
// enumeration), and a broadcast walks its list without taking a share of it: a list that a handler's
// registration or removal replaces while broadcasts run is kept until the outermost one ends.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/core/call_back.h"
#include "game/core/game_state.h"
#include "game/core/my_event_type.h"

namespace game {

class EventCenter {
private:
    struct Entry {
        bool present = false;
        AnyCallBack handler;
    };

public:
    EventCenter() = delete;  // class-level operations only

    /// The event table of one scene (a GameState part).
    struct Table {
        std::array<Entry, kMyEventTypeCount> m_EventTable;
        std::unordered_map<MyEventType, Entry> m_Unlisted;  // values outside the enumeration
        int m_Broadcasting = 0;
        std::vector<AnyCallBack> m_Retired;
    };

    /// Adds `callBack`'s bindings after those `eventType` already has. Throws the adding error when the
    /// event holds handlers of another handler type.
    template <typename... Args>
    static void AddListener(MyEventType eventType, const CallBack<Args...>& callBack) {
        AddListener(RequireState(), eventType, callBack);
    }
    template <typename... Args>
    static void AddListener(GameState& state, MyEventType eventType, const CallBack<Args...>& callBack) {
        Table& table = state.Get<Table>();
        OnListenerAdding(table, eventType, callBack);
        AnyCallBack& stored = Find(table, eventType)->handler;
        Replace(table, stored, CallBack<Args...>::Combine(stored.As<Args...>(), callBack));
    }

    /// Takes the last occurrence of `callBack`'s bindings out of `eventType`'s handler (matched by
    /// receiver and operation, so the value may be built afresh) and drops the entry when it empties.
    /// Throws when the event has no entry, no handler, or a handler of another type.
    template <typename... Args>
    static void RemoveListener(MyEventType eventType, const CallBack<Args...>& callBack) {
        if (GameState* state = GameState::Current()) return RemoveListener(*state, eventType, callBack);
        Table none;
        OnListenerRemoving(none, eventType, callBack);
    }
    template <typename... Args>
    static void RemoveListener(GameState& state, MyEventType eventType, const CallBack<Args...>& callBack) {
        Table& table = state.Get<Table>();
        OnListenerRemoving(table, eventType, callBack);
        AnyCallBack& stored = Find(table, eventType)->handler;
        Replace(table, stored, CallBack<Args...>::Remove(stored.As<Args...>(), callBack));
        OnListenerRemoved(table, eventType);
    }

    /// Calls every binding of `eventType` with `args`, in registration order. Nothing happens when the
    /// event has no entry; throws the broadcast error when its handler is not a CallBack<Args...>.
    template <typename... Args>
    requires(sizeof...(Args) <= 5) static void Broadcast(MyEventType eventType, Args... args) {
        GameState* state = GameState::Current();
        if (state == nullptr) return;
        Table& table = state->Get<Table>();
        const Entry* entry = Find(table, eventType);
        if (entry == nullptr) return;
        // A snapshot: handlers that change this entry make a new list, and this one is kept (Replace).
        const auto* bindings = entry->handler.BindingList<Args...>();
        if (bindings == nullptr) OnBroadcastMismatch(eventType);
        const BroadcastScope scope(table);
        for (const auto& binding : *bindings) binding.Invoke(args...);
    }

    /// Whether `eventType` has any handler.
    [[nodiscard]] static bool HasListeners(MyEventType eventType) {
        GameState* state = GameState::Current();
        return state != nullptr && Find(state->Get<Table>(), eventType) != nullptr;
    }

private:
    // The running broadcasts; the last one to end lets the replaced lists go.
    struct BroadcastScope {
        explicit BroadcastScope(Table& table) : table_(table) { ++table_.m_Broadcasting; }
        ~BroadcastScope() {
            if (--table_.m_Broadcasting == 0 && !table_.m_Retired.empty()) table_.m_Retired.clear();
        }
        BroadcastScope(const BroadcastScope&) = delete;
        BroadcastScope& operator=(const BroadcastScope&) = delete;

    private:
        Table& table_;
    };

    // The current game scene's state; throws std::logic_error outside any game scene.
    static GameState& RequireState();
    // The event's entry, or nullptr when it has none.
    static Entry* Find(Table& table, MyEventType eventType) {
        const auto index = static_cast<int32_t>(eventType);
        if (index >= 0 && index < kMyEventTypeCount) {
            Entry& entry = table.m_EventTable[static_cast<size_t>(index)];
            return entry.present ? &entry : nullptr;
        }
        const auto it = table.m_Unlisted.find(eventType);
        return it == table.m_Unlisted.end() ? nullptr : &it->second;
    }
    // Stores `next` in `stored`; the list it held stays alive while a broadcast may be walking it.
    static void Replace(Table& table, AnyCallBack& stored, AnyCallBack next) {
        if (table.m_Broadcasting > 0 && !stored.empty()) table.m_Retired.push_back(stored);
        stored = std::move(next);
    }
    // Creates the entry when absent; throws the adding error when it holds handlers of another type.
    static void OnListenerAdding(Table& table, MyEventType eventType, const AnyCallBack& callBack);
    // Throws when there is no entry, the entry holds no handler, or one of another type.
    static void OnListenerRemoving(Table& table, MyEventType eventType, const AnyCallBack& callBack);
    // Deletes the entry when it holds no handler any more.
    static void OnListenerRemoved(Table& table, MyEventType eventType);
    // Throws the broadcast error.
    [[noreturn]] static void OnBroadcastMismatch(MyEventType eventType);
};

}  // namespace game
