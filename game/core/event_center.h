#pragma once
// The event center: the one channel through which components that the scene does not wire together
// talk. A listener registers a handler (CallBack, call_back.h) for a MyEventType; a broadcaster
// announces the event with zero to five payload values, whose static types select the handler type
// (none: CallBack, an int: CallBack<int>, a bool: CallBack<bool>, ...).
//
// - One process-wide table holds, per event, the combined handler of its listeners. The entry appears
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
// - Main thread only: the table has no lock.
#include <unordered_map>

#include "game/core/call_back.h"
#include "game/core/my_event_type.h"

namespace game {

class EventCenter {
public:
    EventCenter() = delete;  // class-level operations only

    /// Adds `callBack`'s bindings after those `eventType` already has. Throws the adding error when the
    /// event holds handlers of another handler type.
    template <typename... Args>
    static void AddListener(MyEventType eventType, const CallBack<Args...>& callBack) {
        OnListenerAdding(eventType, callBack);
        AnyCallBack& stored = m_EventTable.find(eventType)->second;
        stored = CallBack<Args...>::Combine(stored.As<Args...>(), callBack);
    }

    /// Takes the last occurrence of `callBack`'s bindings out of `eventType`'s handler (matched by
    /// receiver and operation, so the value may be built afresh) and drops the entry when it empties.
    /// Throws when the event has no entry, no handler, or a handler of another type.
    template <typename... Args>
    static void RemoveListener(MyEventType eventType, const CallBack<Args...>& callBack) {
        OnListenerRemoving(eventType, callBack);
        AnyCallBack& stored = m_EventTable.find(eventType)->second;
        stored = CallBack<Args...>::Remove(stored.As<Args...>(), callBack);
        OnListenerRemoved(eventType);
    }

    /// Calls every binding of `eventType` with `args`, in registration order. Nothing happens when the
    /// event has no entry; throws the broadcast error when its handler is not a CallBack<Args...>.
    template <typename... Args>
    requires(sizeof...(Args) <= 5) static void Broadcast(MyEventType eventType, Args... args) {
        const auto it = m_EventTable.find(eventType);
        if (it == m_EventTable.end()) return;
        // A shared snapshot: handlers that change this entry make a new list and leave this one alone.
        const auto bindings = it->second.Bindings<Args...>();
        if (bindings == nullptr) OnBroadcastMismatch(eventType);
        for (const auto& binding : *bindings) binding.Invoke(args...);
    }

    /// Whether `eventType` has any handler.
    [[nodiscard]] static bool HasListeners(MyEventType eventType) { return m_EventTable.contains(eventType); }

    /// Test-only: empties the table (the game never does) so that each test starts from a fresh one.
    static void ResetForTests();

private:
    // Creates the entry when absent; throws the adding error when it holds handlers of another type.
    static void OnListenerAdding(MyEventType eventType, const AnyCallBack& callBack);
    // Throws when there is no entry, the entry holds no handler, or one of another type.
    static void OnListenerRemoving(MyEventType eventType, const AnyCallBack& callBack);
    // Deletes the entry when it holds no handler any more.
    static void OnListenerRemoved(MyEventType eventType);
    // Throws the broadcast error.
    [[noreturn]] static void OnBroadcastMismatch(MyEventType eventType);

    static std::unordered_map<MyEventType, AnyCallBack> m_EventTable;
};

}  // namespace game
