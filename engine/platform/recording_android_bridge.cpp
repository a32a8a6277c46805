/*
 * Plays a scripted Android device and notes each call as text. The bridge, the activity, the
 * vibrator and the effect class share one State through shared_ptr, so a call on a handle lands in
 * the same lists as a call on the bridge. Requests go from currentActivity or FindClass to a
 * handle; a vibrate call is written down first, then reduced to a Buzz, stored, and passed to
 * OnBuzz while the bridge lives.
 */
#include "engine/platform/recording_android_bridge.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// Shared by the bridge and every handle it gave out, so that handles outlive the bridge.
struct RecordingAndroidBridge::State {
    RecordingAndroidBridge* bridge = nullptr;  // null once the bridge is gone
    Device device;
    std::vector<std::string> calls;
    std::vector<Buzz> buzzes;
    bool logCalls = false;
    size_t kept = 0;  // 0: every call

    template <typename T>
    void Trim(std::vector<T>& records) const {
        // Drops from the front, where the oldest are: with kept at 256 and 257 records, one goes.
        if (kept > 0 && records.size() > kept)
            records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(kept));
    }
    void Record(std::string call) {
        // The log line comes first because the push below moves the text out of call.
        if (logCalls) Log::Info("[Android] {}", call);
        calls.push_back(std::move(call));
        Trim(calls);
    }
    void Vibrated(const Buzz& buzz) {
        buzzes.push_back(buzz);
        Trim(buzzes);
        // The buzz is already in the list here, so an override of OnBuzz finds it as the last
        // entry of buzzes().
        if (bridge) bridge->OnBuzz(buzz);
    }
};

class RecordingAndroidBridge::Vibrator final : public AndroidVibrator {
public:
    explicit Vibrator(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void vibrate(int64_t milliseconds) override {
        state_->Record(fmt::format("vibrate({})", milliseconds));
        state_->Vibrated(BuzzOf(milliseconds));
    }
    void vibrate(std::span<const int64_t> pattern, int repeat) override {
        state_->Record(fmt::format("vibrate({}, {})", FormatJavaArray(pattern), repeat));
        state_->Vibrated(BuzzOf(pattern));
    }
    void vibrate(const VibrationEffect& effect) override {
        state_->Record(fmt::format("vibrate({})", effect.ToString()));
        state_->Vibrated(BuzzOf(effect));
    }

private:
    std::shared_ptr<State> state_;
};

class RecordingAndroidBridge::Activity final : public AndroidActivity {
public:
    explicit Activity(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<AndroidJavaObject> getSystemService(std::string_view name) override {
        state_->Record(fmt::format("getSystemService(\"{}\")", name));
        // The device is read at each call, so an activity handed out before SetDevice answers by
        // the new settings.
        if (name != "vibrator" || !state_->device.hasVibrator) return nullptr;
        return std::make_shared<Vibrator>(state_);
    }

private:
    std::shared_ptr<State> state_;
};

class RecordingAndroidBridge::EffectClass final : public VibrationEffectClass {
public:
    explicit EffectClass(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<VibrationEffect> createOneShot(int64_t milliseconds, int amplitude) override {
        // Built even when the factory is to give null, since the recorded line is the effect's own
        // text.
        auto effect = VibrationEffect::OneShot(milliseconds, amplitude);
        state_->Record(effect.ToString());
        if (state_->device.effectsMissing) return nullptr;
        return std::make_shared<VibrationEffect>(std::move(effect));
    }
    std::shared_ptr<VibrationEffect> createWaveform(std::span<const int64_t> timings,
                                                    std::span<const int> amplitudes, int repeat) override {
        auto effect = VibrationEffect::Waveform(timings, amplitudes, repeat);
        state_->Record(effect.ToString());
        if (state_->device.effectsMissing) return nullptr;
        return std::make_shared<VibrationEffect>(std::move(effect));
    }

private:
    std::shared_ptr<State> state_;
};

// Negative lengths count as 0 ms, yet the amplitude stays the default.
Buzz BuzzOf(int64_t milliseconds) {
    return {std::max<int64_t>(milliseconds, 0), Buzz::DefaultAmplitude};
}

// Pattern {0, 20, 20, 80} adds up to 120 ms; indexes 1 and 3 are on, which gives the default
// amplitude. Pattern {100} is only a pause: 100 ms at amplitude 0. An empty pattern gives 0 and 0.
Buzz BuzzOf(std::span<const int64_t> pattern) {
    Buzz buzz;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const int64_t segment = std::max<int64_t>(pattern[i], 0);
        buzz.milliseconds += segment;
        if (i % 2 == 1 && segment > 0) buzz.amplitude = Buzz::DefaultAmplitude;  // an "on" segment
    }
    return buzz;
}

Buzz BuzzOf(const VibrationEffect& effect) {
    Buzz buzz;
    const auto& timings = effect.timings();
    const auto& amplitudes = effect.amplitudes();
    for (size_t i = 0; i < timings.size(); ++i) {
        const int64_t segment = std::max<int64_t>(timings[i], 0);
        buzz.milliseconds += segment;
        // A timing with no matching amplitude counts as silent. Timings {50, 100} with amplitudes
        // {0, 200} make 150 ms at 200; a segment of zero length adds no strength, whatever its
        // amplitude.
        const int amplitude = i < amplitudes.size() ? std::clamp(amplitudes[i], 0, 255) : 0;
        if (segment > 0) buzz.amplitude = std::max(buzz.amplitude, amplitude);
    }
    return buzz;
}

RecordingAndroidBridge::RecordingAndroidBridge() : RecordingAndroidBridge(Device{}) {}

RecordingAndroidBridge::RecordingAndroidBridge(Device device) : state_(std::make_shared<State>()) {
    state_->bridge = this;
    state_->device = device;
}

RecordingAndroidBridge::~RecordingAndroidBridge() {
    // Handles may still hold the State; with the pointer cleared they go on recording but no
    // longer call OnBuzz on a destroyed object.
    state_->bridge = nullptr;
}

std::shared_ptr<AndroidActivity> RecordingAndroidBridge::currentActivity() {
    state_->Record("currentActivity");
    if (!state_->device.hasActivity) return nullptr;
    return std::make_shared<Activity>(state_);
}

std::shared_ptr<AndroidJavaClass> RecordingAndroidBridge::FindClass(std::string_view name) {
    state_->Record(fmt::format("FindClass(\"{}\")", name));
    if (name != VibrationEffectClass::Name || !state_->device.hasVibrationEffectClass) return nullptr;
    return std::make_shared<EffectClass>(state_);
}

void RecordingAndroidBridge::SetDevice(Device device) {
    state_->device = device;
}
RecordingAndroidBridge::Device RecordingAndroidBridge::device() const {
    return state_->device;
}
const std::vector<std::string>& RecordingAndroidBridge::calls() const {
    return state_->calls;
}
void RecordingAndroidBridge::ClearCalls() {
    state_->calls.clear();
    state_->buzzes.clear();
}
void RecordingAndroidBridge::KeepLatestCalls(size_t count) {
    state_->kept = count;
    // Trims what is already stored as well, so a lower limit takes effect at once.
    state_->Trim(state_->calls);
    state_->Trim(state_->buzzes);
}
void RecordingAndroidBridge::SetLogCalls(bool logCalls) {
    state_->logCalls = logCalls;
}
const std::vector<Buzz>& RecordingAndroidBridge::buzzes() const {
    return state_->buzzes;
}

}  // namespace engine
