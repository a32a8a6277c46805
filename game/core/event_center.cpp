#include "game/core/event_center.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

std::unordered_map<MyEventType, AnyCallBack> EventCenter::m_EventTable;

void EventCenter::ResetForTests() {
    m_EventTable.clear();
}

void EventCenter::OnListenerAdding(MyEventType eventType, const AnyCallBack& callBack) {
    const auto [it, created] = m_EventTable.try_emplace(eventType);
    const AnyCallBack& stored = it->second;
    if (!stored.empty() && !stored.SameType(callBack)) {
        throw std::runtime_error(
            fmt::format("尝试为事件{}添加不同类型的委托，当前事件所对应的委托是{}，要添加的委托类型为{}",
                        ToString(eventType), stored.TypeName(), callBack.TypeName()));
    }
}

void EventCenter::OnListenerRemoving(MyEventType eventType, const AnyCallBack& callBack) {
    const auto it = m_EventTable.find(eventType);
    if (it == m_EventTable.end()) {
        throw std::runtime_error(fmt::format("移除监听错误：没有事件码{}", ToString(eventType)));
    }
    const AnyCallBack& stored = it->second;
    if (stored.empty()) {
        throw std::runtime_error(fmt::format("移除监听错误：事件{}没有对应的委托", ToString(eventType)));
    }
    if (!stored.SameType(callBack)) {
        throw std::runtime_error(fmt::format(
            "移除监听错误：尝试为事件{}移除不同类型的委托，当前委托类型为{}，要移除的委托类型为{}",
            ToString(eventType), stored.TypeName(), callBack.TypeName()));
    }
}

void EventCenter::OnListenerRemoved(MyEventType eventType) {
    const auto it = m_EventTable.find(eventType);
    if (it != m_EventTable.end() && it->second.empty()) m_EventTable.erase(it);
}

void EventCenter::OnBroadcastMismatch(MyEventType eventType) {
    throw std::runtime_error(fmt::format("广播事件错误：事件{}对应委托具有不同的类型", ToString(eventType)));
}

}  // namespace game
