#pragma once
// An Android bridge that records every call made through it, one line a call, in the Java spelling:
//
//     currentActivity
//     getSystemService("vibrator")
//     FindClass("android.os.VibrationEffect")
//     VibrationEffect.createOneShot(20, 40)
//     vibrate(VibrationEffect.createOneShot(20, 40))
//     vibrate(20)
//     vibrate([0, 20, 20, 80], -1)
//
// What the device has is scripted: the activity, the vibrator service, the VibrationEffect class, and
// whether its factories give effects; tests take parts away to exercise the fall-backs. A missing
// part is still asked for (and recorded), and answers null. Handles stay valid after the bridge is gone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/android_bridge.h"

namespace engine {

/// What one vibrate call asks of the motor, whatever form it took.
struct Buzz {
    /// Length of the whole vibration.
    int64_t milliseconds = 0;
    /// Strongest amplitude, 1-255; 0 = nothing to feel; DefaultAmplitude = the device's default.
    int amplitude = 0;
    static constexpr int DefaultAmplitude = -1;
};

/// The buzz of each form of vibrate (a pattern alternates off and on, starting with off).
[[nodiscard]] Buzz BuzzOf(int64_t milliseconds);
[[nodiscard]] Buzz BuzzOf(std::span<const int64_t> pattern);
[[nodiscard]] Buzz BuzzOf(const VibrationEffect& effect);

class RecordingAndroidBridge : public AndroidBridge {
public:
    /// What the scripted device has.
    struct Device {
        bool hasActivity = true;
        bool hasVibrator = true;
        bool hasVibrationEffectClass = true;
        /// The factories of VibrationEffect give null.
        bool effectsMissing = false;
    };

    RecordingAndroidBridge();
    explicit RecordingAndroidBridge(Device device);
    ~RecordingAndroidBridge() override;
    RecordingAndroidBridge(const RecordingAndroidBridge&) = delete;
    RecordingAndroidBridge& operator=(const RecordingAndroidBridge&) = delete;

    std::shared_ptr<AndroidActivity> currentActivity() override;
    std::shared_ptr<AndroidJavaClass> FindClass(std::string_view name) override;

    /// Changes what the device has from the next call on (handles already given keep working).
    void SetDevice(Device device);
    [[nodiscard]] Device device() const;

    /// Every call so far, oldest first (the latest `count` of them after KeepLatestCalls).
    [[nodiscard]] const std::vector<std::string>& calls() const;
    /// Forgets every call and buzz recorded so far.
    void ClearCalls();
    /// From now on only the latest `count` calls and buzzes are kept (0: every one), so that a bridge
    /// that lives as long as the game holds bounded memory.
    void KeepLatestCalls(size_t count);
    /// Every call also becomes a log line "[Android] <call>" (off by default).
    void SetLogCalls(bool logCalls);
    /// Every buzz the motor was asked for, oldest first.
    [[nodiscard]] const std::vector<Buzz>& buzzes() const;

protected:
    /// Runs after a vibrate call is recorded, with what it asks of the motor.
    virtual void OnBuzz(const Buzz& /*buzz*/) {}

private:
    struct State;
    class Activity;
    class Vibrator;
    class EffectClass;
    std::shared_ptr<State> state_;
};

}  // namespace engine
