#pragma once
// Signal<Args...>: slots called in the order they were connected, and Connection, the listener's end of
// one slot, which disconnects it when destroyed. So whoever listens holds what undoes the listening, and
// nothing is paired by hand: a component keeps its connections and they go with it
// (GameComponent::Connect in the game), a signal that goes first leaves its connections empty.
//
//     engine::Connection clicks = button.onClick.Connect([this] { OnClick(); });   // until `clicks` goes
//
// - Emit calls the slots connected when it began. A slot connected during an emission waits for the next
//   one; DisconnectAll empties the list for the next emission too (the running one still calls the
//   slots it began with).
// - A Connection that ends (Disconnect, or its destruction) is final at once: its slot is not called
//   again, not even by an emission that is running, since the receiver may be gone. A slot may end its
//   own connection or another's while it runs.
// - A slot's exception leaves Emit at once; EmitGuarded logs it as a failure of `owner`'s `step` and
//   calls the rest.
// - A copy of a signal starts without slots: they capture their receivers, which a copy does not know
//   (a copied button is not wired to what its original was).
// - Main thread only, like the scene. An emission walks the slot list without copying it (a list that
//   changes meanwhile is replaced, and the running emission keeps the old one).
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/guard.h"

namespace engine {

namespace detail {

struct SlotBase {
    bool live = true;    // false once its connection ended: never called again
    bool listed = true;  // false once out of the signal's list
};

struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void Remove(SlotBase& slot) = 0;
};

}  // namespace detail

/// One slot's connection to its signal; disconnects it when destroyed. Move-only; an empty one (default,
/// or moved from) is connected to nothing.
class Connection {
public:
    Connection() = default;
    Connection(Connection&& other) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            core_ = std::move(other.core_);
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    /// The slot is not called again. Nothing when already disconnected or when the signal is gone.
    void Disconnect() {
        if (const std::shared_ptr<detail::SlotBase> slot = slot_.lock()) {
            slot->live = false;
            if (const std::shared_ptr<detail::SignalCore> core = core_.lock(); core && slot->listed)
                core->Remove(*slot);
        }
        core_.reset();
        slot_.reset();
    }
    /// Still in its signal's list.
    [[nodiscard]] bool connected() const {
        const std::shared_ptr<detail::SlotBase> slot = slot_.lock();
        return slot && slot->live && slot->listed && !core_.expired();
    }

private:
    template <typename... Args>
    friend class Signal;
    Connection(std::weak_ptr<detail::SignalCore> core, std::weak_ptr<detail::SlotBase> slot)
        : core_(std::move(core)), slot_(std::move(slot)) {}

    std::weak_ptr<detail::SignalCore> core_;
    std::weak_ptr<detail::SlotBase> slot_;
};

template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal& /*other*/) {}
    Signal& operator=(const Signal& other) {
        if (this != &other) DisconnectAll();
        return *this;
    }
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;
    ~Signal() = default;

    /// `slot` is called by every emission from the next one on, until the returned connection ends.
    /// An empty `slot` connects nothing.
    [[nodiscard]] Connection Connect(Slot slot) {
        if (!slot) return {};
        if (!core_) core_ = std::make_shared<Core>();
        auto record = std::make_shared<Record>();
        record->call = std::move(slot);
        auto next = std::make_shared<List>(*core_->list);
        next->push_back(record);
        core_->list = std::move(next);
        return Connection(core_, record);
    }
    /// `operation` of `receiver`, which must outlive the connection.
    template <typename T, typename... Params>
    requires std::is_invocable_v<void (T::*)(Params...), T*, Args...>
    [[nodiscard]] Connection Connect(T* receiver, void (T::*operation)(Params...)) {
        return Connect([receiver, operation](Args... args) { (receiver->*operation)(args...); });
    }

    /// Empties the list for the next emission; the connections report themselves disconnected.
    void DisconnectAll() {
        if (!core_) return;
        for (const auto& record : *core_->list) record->listed = false;
        core_->list = std::make_shared<const List>();
    }

    /// Calls every slot connected when it began, in the order connected; a slot's throw leaves at once.
    void Emit(Args... args) const {
        if (!core_) return;
        const std::shared_ptr<const List> list = core_->list;  // kept while slots change the signal's
        for (const auto& record : *list)
            if (record->live) record->call(args...);
    }
    /// Emit with each slot's throw logged against `owner` and `step`; the other slots still run.
    void EmitGuarded(const Component* owner, std::string_view step, Args... args) const {
        if (!core_) return;
        const std::shared_ptr<const List> list = core_->list;
        for (const auto& record : *list)
            if (record->live) Guard(owner, step, [&] { record->call(args...); });
    }
    void operator()(Args... args) const { Emit(args...); }

    /// The slots connected now.
    [[nodiscard]] size_t slotCount() const { return core_ ? core_->list->size() : 0; }
    [[nodiscard]] bool empty() const { return slotCount() == 0; }

private:
    struct Record : detail::SlotBase {
        Slot call;
    };
    using List = std::vector<std::shared_ptr<Record>>;
    struct Core : detail::SignalCore {
        std::shared_ptr<const List> list = std::make_shared<const List>();
        void Remove(detail::SlotBase& slot) override {
            auto next = std::make_shared<List>();
            next->reserve(list->size());
            for (const auto& record : *list)
                if (record.get() != &slot) next->push_back(record);
            slot.listed = false;
            list = std::move(next);
        }
    };

    std::shared_ptr<Core> core_;  // made at the first connection
};

}  // namespace engine
