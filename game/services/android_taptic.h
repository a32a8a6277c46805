#pragma once
// Haptic kinds turned into calls of the Android vibrator service, through the engine's Android bridge
// (engine::AndroidBridge::Current()). Class-level only; the handles it keeps are the scene's (a
// GameState part), so a new game scene fetches them afresh from the bridge current then. On first use
// it fetches the current activity and from it the "vibrator" service; android.os.VibrationEffect is
// looked up once, on the first vibration that needs it. Outside a game scene it vibrates nothing.
//
// By API level (read once from the operating-system description, engine::DeviceInfo):
//   26 and above   one-shots and waveforms as VibrationEffects, with their amplitudes;
//   25 and below   vibrate(ms) at the device's default strength, and vibrate(pattern, repeat).
// A missing VibrationEffect class, effect or vibrator makes a one-shot fall back to vibrate(ms), and a
// waveform do nothing. Durations are milliseconds, amplitudes 1-255.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "game/services/haptic_types.h"

namespace game {

/// Raised when a call goes through a handle the device did not give (the vibrator service).
class NullReferenceError : public std::runtime_error {
public:
    NullReferenceError(const std::string& message, std::string where)
        : std::runtime_error(message), where_(std::move(where)) {}
    /// The operation that made the call, for the trace line.
    [[nodiscard]] const std::string& where() const { return where_; }

private:
    std::string where_;
};

class AndroidTaptic {
public:
    AndroidTaptic() = delete;

    static constexpr int64_t LightDuration = 20;
    static constexpr int64_t MediumDuration = 40;
    static constexpr int64_t HeavyDuration = 80;
    static constexpr int LightAmplitude = 40;
    static constexpr int MediumAmplitude = 120;
    static constexpr int HeavyAmplitude = 255;

    /// The vibration of `type`; other values do nothing. A call through a missing vibrator is caught
    /// here and its trace written to the log; other errors go to the caller.
    static void Haptic(HapticTypes type);
    /// vibrate(ms) at the device's default strength, when there is a vibrator.
    static void AndroidVibrate(int64_t milliseconds);
    /// A one-shot effect of `amplitude` (API level 26 and above), else vibrate(ms).
    static void AndroidVibrate(int64_t milliseconds, int amplitude);
    /// A waveform effect (API level 26 and above), else vibrate(pattern, repeat) without amplitudes.
    /// `repeat` -1 plays it once.
    static void AndroidVibrate(std::span<const int64_t> pattern, std::span<const int> amplitudes, int repeat);
    /// The API level: the number in the three characters after the first "-" of the operating-system
    /// description ("Android OS 13 / API-33 (...)" gives 33), read on the first call and kept. Throws
    /// std::runtime_error when there is no number there (and tries again at the next call).
    static int AndroidSDKVersion();

private:
    struct State;
    /// The current game scene's handles, fetched on first use; null outside a game scene.
    static State* Use();
};

}  // namespace game
