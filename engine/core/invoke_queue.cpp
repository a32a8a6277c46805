#include "engine/core/invoke_queue.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/guard.h"

namespace engine {

void InvokeQueue::Schedule(Component& owner, std::string_view method, double due, float repeatRate) {
    entries_.push_back({&owner, std::string(method), due, repeatRate, nextSequence_++, false});
}

void InvokeQueue::Cancel(const Component& owner, std::string_view method) {
    for (Entry& e : entries_)
        if (e.owner == &owner && e.method == method) e.cancelled = true;
}

void InvokeQueue::CancelAll(const Component& owner) {
    for (Entry& e : entries_)
        if (e.owner == &owner) e.cancelled = true;
}

bool InvokeQueue::IsScheduled(const Component& owner, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner == &owner && e.method == method;
    });
}

bool InvokeQueue::IsScheduled(const Component& owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == &owner; });
}

void InvokeQueue::RunDue(double now) {
    // Frame times are sums of float steps: a call due within a microsecond of now is due now, so that
    // 0.3 s after 0.1 s is reached at the fourth frame of 0.1 s and not the fifth.
    now += 1e-6;
    const uint64_t firstLate = nextSequence_;
    dueNow_.clear();
    for (const Entry& e : entries_)
        if (!e.cancelled && e.due <= now) dueNow_.push_back({e.due, e.sequence});
    std::sort(dueNow_.begin(), dueNow_.end());  // due time, then scheduling order
    for (const auto& dueCall : dueNow_) {
        // Look the entry up again: an earlier call may have cancelled it or grown the list.
        const uint64_t sequence = dueCall.second;
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.sequence == sequence; });
        if (it == entries_.end() || it->cancelled || it->sequence >= firstLate) continue;
        Component* owner = it->owner;
        const std::string method = it->method;
        if (it->repeatRate < 0.0f)
            it->cancelled = true;
        else  // a call missed by a long frame runs in the next one, so the average rate holds
            it->due = it->repeatRate > 0.0f ? it->due + it->repeatRate : now;
        Guard(owner, "Invoke(" + method + ")", [&] { owner->CallMethod(method); });
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
