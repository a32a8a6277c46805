#pragma once
// Named delayed calls. A component lists the methods that can be called by name; calls run on scaled
// game time, in due-time order (ties in scheduling order), and keep running while the component's
// object is inactive. Calls scheduled while the queue is being serviced wait for the next frame; a
// repeating call runs at most once a frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;

class InvokeQueue {
public:
    /// `repeatRate` < 0: once. A repeat rate of 0 is taken as once a frame.
    void Schedule(Component& owner, std::string_view method, double due, float repeatRate = -1.0f);
    void Cancel(const Component& owner, std::string_view method);
    /// From the owner's destroy step, or CancelInvoke().
    void CancelAll(const Component& owner);
    [[nodiscard]] bool IsScheduled(const Component& owner, std::string_view method) const;
    [[nodiscard]] bool IsScheduled(const Component& owner) const;
    /// Runs every call due at `now` that was scheduled before this call began.
    void RunDue(double now);
    [[nodiscard]] size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Component* owner;
        std::string method;
        double due;
        float repeatRate;
        uint64_t sequence;
        bool cancelled;
    };
    std::vector<Entry> entries_;
    std::vector<std::pair<double, uint64_t>> dueNow_;  // reused each frame
    uint64_t nextSequence_ = 0;
};

}  // namespace engine
