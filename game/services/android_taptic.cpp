/*
 * Turns a haptic kind into single pulses or pulse patterns on the Android vibrator. Haptic picks
 * durations and strengths and hands them to an AndroidVibrate overload, which checks the API level
 * to choose between an effect object and the plain vibrate call. The handles, the parsed level and
 * the last effect sit in a State kept by the current GameState; the methods reach it through Use,
 * which fetches the activity and the vibrator once. Without a GameState the vibration calls return
 * early.
 */
#include "game/services/android_taptic.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <memory>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/device_info.h"
#include "game/core/game_state.h"

namespace game {

struct AndroidTaptic::State {
    bool initialised = false;
    // -1 until a level has been parsed.
    int _sdkVersion = -1;
    // Entries alternate wait and pulse, and the first wait is 0 so the motor starts at once: 20 ms
    // on, 20 ms off, 80 ms on, 120 ms in all.
    std::array<int64_t, 4> _successPattern{0, LightDuration, LightDuration, HeavyDuration};
    // Matched to the pattern by index, so both arrays need the same length; amplitude 0 keeps the
    // motor off during the wait entries.
    std::array<int, 4> _successAmplitudes{0, LightAmplitude, 0, HeavyAmplitude};
    std::array<int64_t, 4> _warningPattern{0, HeavyDuration, LightDuration, MediumDuration};
    std::array<int, 4> _warningAmplitudes{0, HeavyAmplitude, 0, MediumAmplitude};
    // Four pulses of 40, 40, 80 and 20 ms with 20 ms gaps, 240 ms in total.
    std::array<int64_t, 8> _failurePattern{0,
                                           MediumDuration,
                                           LightDuration,
                                           MediumDuration,
                                           LightDuration,
                                           HeavyDuration,
                                           LightDuration,
                                           LightDuration};
    std::array<int, 8> _failureAmplitudes{0, MediumAmplitude, 0, MediumAmplitude,
                                          0, HeavyAmplitude,  0, LightAmplitude};
    std::shared_ptr<engine::AndroidActivity> _currentActivity;
    std::shared_ptr<engine::AndroidVibrator> _vibrator;
    std::shared_ptr<engine::VibrationEffectClass> _vibrationEffectClass;
    std::shared_ptr<engine::VibrationEffect> _vibrationEffect;  // the last effect made
    // True once the lookup has been tried, even if it found nothing, so a null class pointer is
    // not mistaken for one still to be looked up.
    bool vibrationEffectClassLoaded = false;
};

AndroidTaptic::State* AndroidTaptic::Use() {
    GameState* game = GameState::Current();
    if (game == nullptr) return nullptr;
    State& s = game->Get<State>();
    if (s.initialised) return &s;
    // Set before the fetch, so a missing activity or vibrator is not asked for again while this
    // State lives; the handles then stay null and callers have to test them.
    s.initialised = true;
    engine::AndroidBridge& bridge = engine::AndroidBridge::Current();
    s._currentActivity = bridge.currentActivity();
    // No activity means no service to ask for: the vibrator stays missing.
    if (s._currentActivity) {
        s._vibrator = std::dynamic_pointer_cast<engine::AndroidVibrator>(
            s._currentActivity->getSystemService("vibrator"));
    }
    return &s;
}

namespace {

// Returns a view into the caller's characters, valid only as long as they are; text made of blanks
// alone comes back empty.
std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// Works without a State too, but then parses the description at each call because there is nowhere
// to keep the result. A failed parse throws before anything is stored.
int AndroidTaptic::AndroidSDKVersion() {
    State* s = Use();
    if (s != nullptr && s->_sdkVersion != -1) return s->_sdkVersion;
    const std::string& description = engine::DeviceInfo::operatingSystem();
    const size_t dash = description.find('-');
    if (dash == std::string::npos) {
        throw std::runtime_error(fmt::format(
            "AndroidTaptic: no API level in the operating-system description \"{}\"", description));
    }
    // Up to three characters: a description that ends early ("API-9") still has its number.
    std::string_view digits = TrimBlanks(std::string_view(description).substr(dash + 1, 3));
    // from_chars takes a leading minus but not a plus, so one plus is dropped here; a lone "+"
    // leaves empty text, which the check below refuses.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The whole trimmed text has to be a number: "33 " has become "33" and gives 33, while "3x"
    // stops at the x and throws instead of giving 3.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw std::runtime_error(fmt::format(
            "AndroidTaptic: cannot read the API level from the operating-system description \"{}\"",
            description));
    }
    if (s != nullptr) s->_sdkVersion = level;
    return level;
}

namespace {

// The class android.os.VibrationEffect, looked up on the first call that needs it and never again.
std::shared_ptr<engine::VibrationEffectClass> LoadVibrationEffectClass(
    bool& loaded, std::shared_ptr<engine::VibrationEffectClass>& cached) {
    if (!loaded) {
        loaded = true;
        cached = std::dynamic_pointer_cast<engine::VibrationEffectClass>(
            engine::AndroidBridge::Current().FindClass(engine::VibrationEffectClass::Name));
    }
    return cached;
}

}  // namespace

void AndroidTaptic::AndroidVibrate(int64_t milliseconds) {
    State* s = Use();
    if (s != nullptr && s->_vibrator) s->_vibrator->vibrate(milliseconds);
}

void AndroidTaptic::AndroidVibrate(int64_t milliseconds, int amplitude) {
    State* found = Use();
    if (found == nullptr) return;
    State& s = *found;
    // VibrationEffect exists only from API level 26, so on 25 and below the amplitude is dropped.
    if (AndroidSDKVersion() <= 25) {
        AndroidVibrate(milliseconds);
        return;
    }
    const auto effectClass = LoadVibrationEffectClass(s.vibrationEffectClassLoaded, s._vibrationEffectClass);
    // Overwrites the previous effect even with null, so a failed creation leads to the plain call
    // below instead of replaying an older effect.
    if (effectClass) s._vibrationEffect = effectClass->createOneShot(milliseconds, amplitude);
    if (effectClass && s._vibrationEffect && s._vibrator) {
        s._vibrator->vibrate(*s._vibrationEffect);
        return;
    }
    AndroidVibrate(milliseconds);
}

// A missing vibrator is handled differently on each side of the level check: on 25 and below it
// throws NullReferenceError, on 26 and above the call ends silently.
void AndroidTaptic::AndroidVibrate(std::span<const int64_t> pattern, std::span<const int> amplitudes,
                                   int repeat) {
    State* found = Use();
    if (found == nullptr) return;
    State& s = *found;
    if (AndroidSDKVersion() <= 25) {
        if (!s._vibrator) {
            throw NullReferenceError("the vibrator service is missing",
                                     "AndroidTaptic::AndroidVibrate(pattern, amplitudes, repeat)");
        }
        s._vibrator->vibrate(pattern, repeat);
        return;
    }
    const auto effectClass = LoadVibrationEffectClass(s.vibrationEffectClassLoaded, s._vibrationEffectClass);
    if (effectClass) s._vibrationEffect = effectClass->createWaveform(pattern, amplitudes, repeat);
    if (effectClass && s._vibrationEffect && s._vibrator) s._vibrator->vibrate(*s._vibrationEffect);
}

// The handler takes only NullReferenceError, which the pattern overload raises. An unreadable API
// level throws the base type std::runtime_error, so that one passes through to the caller.
void AndroidTaptic::Haptic(HapticTypes type) {
    State* found = Use();
    if (found == nullptr) return;
    State& s = *found;
    try {
        switch (type) {
            case HapticTypes::Selection:
            case HapticTypes::LightImpact:
                AndroidVibrate(LightDuration, LightAmplitude);
                break;
            case HapticTypes::MediumImpact:
                AndroidVibrate(MediumDuration, MediumAmplitude);
                break;
            case HapticTypes::HeavyImpact:
                AndroidVibrate(HeavyDuration, HeavyAmplitude);
                break;
            case HapticTypes::Success:
                AndroidVibrate(s._successPattern, s._successAmplitudes, -1);
                break;
            case HapticTypes::Warning:
                AndroidVibrate(s._warningPattern, s._warningAmplitudes, -1);
                break;
            case HapticTypes::Failure:
                AndroidVibrate(s._failurePattern, s._failureAmplitudes, -1);
                break;
            default:
                break;
        }
    } catch (const NullReferenceError& error) {
        // The trace, a line a frame, innermost first.
        engine::Log::Info("NullReferenceException: {}", error.what());
        engine::Log::Info("  at {}", error.where());
        engine::Log::Info("  at AndroidTaptic::Haptic({})", static_cast<int32_t>(type));
    }
}

}  // namespace game
