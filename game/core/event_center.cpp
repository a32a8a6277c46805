/*
 * Guards the templates that add, remove and broadcast, which call in here around each change to
 * the event table. Adding first makes or checks the entry, then stores the combined handler;
 * removing checks, stores the shortened handler, then drops an emptied entry. The checks throw
 * before a handler is replaced.
 */
#include "game/core/event_center.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

GameState& EventCenter::RequireState() {
    GameState* state = GameState::Current();
    if (state == nullptr) throw std::logic_error("EventCenter: no game scene to listen in");
    return *state;
}

void EventCenter::OnListenerAdding(Table& table, MyEventType eventType, const AnyCallBack& callBack) {
    Entry* entry = Find(table, eventType);
    if (entry == nullptr) {
        const auto index = static_cast<int32_t>(eventType);
        // Splits values as Find does: -1 or kMyEventTypeCount would miss the array, so those go to
        // the map.
        entry = index >= 0 && index < kMyEventTypeCount ? &table.m_EventTable[static_cast<size_t>(index)]
                                                        : &table.m_Unlisted[eventType];
        // Without this mark the caller's next Find would return null for an array slot.
        entry->present = true;
    }
    const AnyCallBack& stored = entry->handler;
    if (!stored.empty() && !stored.SameType(callBack)) {
        throw std::runtime_error(
            fmt::format("尝试为事件{}添加不同类型的委托，当前事件所对应的委托是{}，要添加的委托类型为{}",
                        ToString(eventType), stored.TypeName(), callBack.TypeName()));
    }
}

void EventCenter::OnListenerRemoving(Table& table, MyEventType eventType, const AnyCallBack& callBack) {
    const Entry* entry = Find(table, eventType);
    if (entry == nullptr) {
        throw std::runtime_error(fmt::format("移除监听错误：没有事件码{}", ToString(eventType)));
    }
    const AnyCallBack& stored = entry->handler;
    // An entry is present but empty after an empty CallBack was its first registration.
    if (stored.empty()) {
        throw std::runtime_error(fmt::format("移除监听错误：事件{}没有对应的委托", ToString(eventType)));
    }
    if (!stored.SameType(callBack)) {
        throw std::runtime_error(fmt::format(
            "移除监听错误：尝试为事件{}移除不同类型的委托，当前委托类型为{}，要移除的委托类型为{}",
            ToString(eventType), stored.TypeName(), callBack.TypeName()));
    }
}

void EventCenter::OnListenerRemoved(Table& table, MyEventType eventType) {
    Entry* entry = Find(table, eventType);
    if (entry == nullptr || !entry->handler.empty()) return;
    const auto index = static_cast<int32_t>(eventType);
    // Resetting the slot also clears present, so the next registration may bring another handler
    // type.
    if (index >= 0 && index < kMyEventTypeCount)
        *entry = {};
    else
        table.m_Unlisted.erase(eventType);
}

void EventCenter::OnBroadcastMismatch(MyEventType eventType) {
    // An empty handler ends here too, because BindingList returns null for it.
    throw std::runtime_error(fmt::format("广播事件错误：事件{}对应委托具有不同的类型", ToString(eventType)));
}

}  // namespace game
