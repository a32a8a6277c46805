#pragma once
// The Android bridge of a desktop build: a device with an activity, a vibrator and VibrationEffect,
// that records the latest calls (RecordingAndroidBridge, kKeptCalls of them: it lives as long as the
// game) and turns each vibration into a rumble of the first
// connected game controller (in the browser build: a vibration of the phone through
// navigator.vibrate, which has no strength). A waveform rumbles for its whole length at its strongest
// amplitude; a repeating pattern plays once. The device's default strength is full strength.
#include "engine/platform/controller_rumble.h"
#include "engine/platform/recording_android_bridge.h"

namespace engine {

class DesktopAndroidBridge final : public RecordingAndroidBridge {
public:
    struct Options {
        /// Rumble a connected game controller.
        bool rumble = true;
        /// Write every call to the log as "[Android] <call>".
        bool logCalls = false;
    };

    /// The calls and buzzes it keeps.
    static constexpr size_t kKeptCalls = 256;

    DesktopAndroidBridge();
    explicit DesktopAndroidBridge(Options options);

    /// Controller strength (0-1) for a buzz: amplitude / 255, the default amplitude as 1.
    [[nodiscard]] static float RumbleStrength(const Buzz& buzz);

protected:
    void OnBuzz(const Buzz& buzz) override;

private:
    Options options_;
    ControllerRumble rumble_;
};

}  // namespace engine
