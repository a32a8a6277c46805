#pragma once
// The writes of the kill test: a run of steps shaped like the game's own, each one write that returns
// (a single key or a batch), with the whole state it leaves in the store, so that the test can tell
// which step a killed writer last finished.
//
//   step % 5 == 0   settlement: "TotalMoney" and what it pays off "PendingMoney", in one batch (the box
//                   pays for the catch; a start after a kill pays a pending catch the same way)
//   step % 5 == 1   price purchase: money, cost, level and ratio in one batch
//   step % 5 == 2   a new level: "NowLevel" and what the catch will pay, "PendingMoney", in one batch
//   step % 5 == 3   value purchase: money, cost, level and prop value in one batch
//   step % 5 == 4   the time of the save: "TheLastRunTime", a text
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/store/settings_store.h"

namespace storetest {

enum class StepKind { Settlement, PricePurchase, NewLevel, ValuePurchase, SaveTime };
inline constexpr int kStepKinds = 5;

inline StepKind KindOf(int64_t step) {
    return static_cast<StepKind>(step % kStepKinds);
}

struct KillModelState {
    int32_t totalMoney = 0;
    int32_t priceLv = 1;
    int32_t priceMoney = 100;
    float propPriceRatio = 1.0f;
    int32_t valueLv = 1;
    int32_t valueMoney = 150;
    float onePropValue = 5.0f;
    int32_t nowLevel = 1;
    int32_t pendingMoney = 0;
    std::string lastRunTime = "0";

    friend bool operator==(const KillModelState&, const KillModelState&) = default;
};

inline void PrintTo(const KillModelState& s, std::ostream* out) {
    *out << "{TotalMoney " << s.totalMoney << ", PriceLv " << s.priceLv << ", PriceMoney " << s.priceMoney
         << ", PropPriceRatio " << s.propPriceRatio << ", ValueLv " << s.valueLv << ", ValueMoney "
         << s.valueMoney << ", OnePropValue " << s.onePropValue << ", NowLevel " << s.nowLevel
         << ", PendingMoney " << s.pendingMoney << ", TheLastRunTime " << s.lastRunTime << '}';
}

/// The state after `step` (counted from 1) given the state after the one before.
inline KillModelState Advance(KillModelState state, int64_t step) {
    switch (KindOf(step)) {
        case StepKind::Settlement:
            state.totalMoney += state.pendingMoney;
            state.pendingMoney = 0;
            break;
        case StepKind::PricePurchase:
            state.totalMoney -= 300;
            state.priceMoney = state.priceMoney % 100000 + 280;
            state.priceLv = state.priceLv % 20 + 1;
            state.propPriceRatio += 0.1f;
            break;
        case StepKind::NewLevel:
            state.nowLevel += 1;
            state.pendingMoney = 1000;
            break;
        case StepKind::SaveTime:
            state.lastRunTime = "12/25/2026 03:" + std::to_string(step % 60) + ":" + std::to_string(step);
            break;
        case StepKind::ValuePurchase:
            state.totalMoney -= 450;
            state.valueMoney = state.valueMoney % 100000 + 280;
            state.valueLv = state.valueLv % 20 + 1;
            state.onePropValue += 0.5f;
            break;
    }
    return state;
}

/// The state after `steps` steps from an empty store.
inline KillModelState StateAfter(int64_t steps) {
    KillModelState state;
    for (int64_t step = 1; step <= steps; ++step) state = Advance(state, step);
    return state;
}

/// What the store holds, read the way the game reads it (with the game's defaults).
inline KillModelState ReadState(const engine::SettingsStore& store) {
    KillModelState state;
    state.totalMoney = store.GetInt("TotalMoney", 0);
    state.priceLv = store.GetInt("PriceLv", 1);
    state.priceMoney = store.GetInt("PriceMoney", 100);
    state.propPriceRatio = store.GetFloat("PropPriceRatio", 1.0f);
    state.valueLv = store.GetInt("ValueLv", 1);
    state.valueMoney = store.GetInt("ValueMoney", 150);
    state.onePropValue = store.GetFloat("OnePropValue", 5.0f);
    state.nowLevel = store.GetInt("NowLevel", 1);
    state.pendingMoney = store.GetInt("PendingMoney", 0);
    state.lastRunTime = store.GetString("TheLastRunTime", "0");
    return state;
}

/// Makes the writes of `step`, the way the game makes them: `after` is the state the step leaves.
inline void WriteStep(engine::SettingsStore& store, int64_t step, const KillModelState& after) {
    switch (KindOf(step)) {
        case StepKind::Settlement: {
            const engine::SettingsStore::Batch settlement(store);
            store.SetInt("TotalMoney", after.totalMoney);
            store.SetInt("PendingMoney", after.pendingMoney);
            break;
        }
        case StepKind::PricePurchase: {
            const engine::SettingsStore::Batch purchase(store);
            store.SetInt("TotalMoney", after.totalMoney);
            store.SetInt("PriceMoney", after.priceMoney);
            store.SetInt("PriceLv", after.priceLv);
            store.SetFloat("PropPriceRatio", after.propPriceRatio);
            break;
        }
        case StepKind::NewLevel: {
            const engine::SettingsStore::Batch advance(store);
            store.SetInt("NowLevel", after.nowLevel);
            store.SetInt("PendingMoney", after.pendingMoney);
            break;
        }
        case StepKind::SaveTime:
            store.SetString("TheLastRunTime", after.lastRunTime);
            break;
        case StepKind::ValuePurchase: {
            const engine::SettingsStore::Batch purchase(store);
            store.SetInt("TotalMoney", after.totalMoney);
            store.SetInt("ValueMoney", after.valueMoney);
            store.SetInt("ValueLv", after.valueLv);
            store.SetFloat("OnePropValue", after.onePropValue);
            break;
        }
    }
}

}  // namespace storetest
