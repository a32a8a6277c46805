#pragma once
// Every key the game keeps in the settings store, with its type and the default its readers pass when
// the key is absent. Read and write them only through these constants and Read/Write below, so that a
// reader cannot name a key wrongly, pass another default, or write a value of another type:
//
//     const int32_t money = Read(store, PrefKeys::TotalMoney);
//     Write(store, PrefKeys::TotalMoney, money - cost);
//     Write(store, PrefKeys::PropPriceRatio, ratio);        // a float key takes a float only
//
// Flags and switches are ints, 1 = set and 0 = clear; only the value 1 reads as set (ReadFlag).
// "NowLevel" and "LevelNumber" are separate counters: the posing and ride stages, the camera and the
// level label go by NowLevel; only the level sequence uses LevelNumber.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/settings_store.h"

namespace game {

struct IntKey {
    std::string_view name;
    int32_t defaultValue;
};

struct FloatKey {
    std::string_view name;
    float defaultValue;
};

struct TextKey {
    std::string_view name;
    std::string_view defaultValue;
};

namespace PrefKeys {

/// The wallet. Written by Box at settlement and by DataManager after purchases and the offline payout.
inline constexpr IntKey TotalMoney{"TotalMoney", 0};
/// The current level, counted from 1; CountDown adds 1 once per ride.
inline constexpr IntKey NowLevel{"NowLevel", 1};
/// What the box has still to pay for the catch of the level just advanced: saved with "NowLevel" by
/// CountDown, paid off into TotalMoney by each settlement (in one batch with it), cleared when the
/// level ends. A run that was killed in between leaves it, and DataManager pays it at the next start.
inline constexpr IntKey PendingMoney{"PendingMoney", 0};
/// Price upgrade: level 1-20 and the cost of the next level.
inline constexpr IntKey PriceLv{"PriceLv", 1};
inline constexpr IntKey PriceMoney{"PriceMoney", 100};
/// Multiplier on the value of a prop (shown as a percentage).
inline constexpr FloatKey PropPriceRatio{"PropPriceRatio", 1.0f};
/// Value upgrade: level 1-20 and the cost of the next level.
inline constexpr IntKey ValueLv{"ValueLv", 1};
inline constexpr IntKey ValueMoney{"ValueMoney", 150};
/// Money earned for one prop before the ratio.
inline constexpr FloatKey OnePropValue{"OnePropValue", 5.0f};
/// Offline-earnings upgrade: level 1-20 and the cost of the next level.
inline constexpr IntKey OfflineLv{"OfflineLv", 1};
inline constexpr IntKey OfflineMoney{"OfflineMoney", 200};
/// Local time of the last save, as text; "0" means there was no earlier run.
inline constexpr TextKey TheLastRunTime{"TheLastRunTime", "0"};
/// Flag: 1 once the game has run before.
inline constexpr IntKey IsFirstTimeRun{"IsFirstTimeRun", 0};
/// Switch: 1 = music and effects audible.
inline constexpr IntKey SoundOn{"SoundOn", 1};
/// Switch: 1 = vibration on.
inline constexpr IntKey VibratorEnable{"VibratorEnable", 1};
/// Level number of the level sequence; independent of NowLevel.
inline constexpr IntKey LevelNumber{"LevelNumber", 1};
/// Flag: 1 once the analytics first-run step has happened.
inline constexpr IntKey FirstInitGAPrefKey{"FirstInitGAPrefKey", 0};

}  // namespace PrefKeys

[[nodiscard]] inline int32_t Read(const engine::SettingsStore& store, const IntKey& key) {
    return store.GetInt(key.name, key.defaultValue);
}
[[nodiscard]] inline float Read(const engine::SettingsStore& store, const FloatKey& key) {
    return store.GetFloat(key.name, key.defaultValue);
}
[[nodiscard]] inline std::string Read(const engine::SettingsStore& store, const TextKey& key) {
    return store.GetString(key.name, key.defaultValue);
}

// The value must have the key's own type: no silent int<->float or bool->int conversions.
template <std::same_as<int32_t> T>
void Write(engine::SettingsStore& store, const IntKey& key, T value) {
    store.SetInt(key.name, value);
}
template <std::same_as<float> T>
void Write(engine::SettingsStore& store, const FloatKey& key, T value) {
    store.SetFloat(key.name, value);
}
inline void Write(engine::SettingsStore& store, const TextKey& key, std::string_view value) {
    store.SetString(key.name, value);
}

/// A flag or switch: set only when the stored value is 1.
[[nodiscard]] inline bool ReadFlag(const engine::SettingsStore& store, const IntKey& key) {
    return Read(store, key) == 1;
}
inline void WriteFlag(engine::SettingsStore& store, const IntKey& key, bool set) {
    store.SetInt(key.name, set ? 1 : 0);
}

}  // namespace game
