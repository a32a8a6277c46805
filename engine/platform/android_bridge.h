#pragma once
// What the game needs of Android, reached from native code: the player's current activity, the
// vibrator service it hands out, and the class android.os.VibrationEffect with its static factories
// (API level 26 and above). Names follow the published Android ones, so a line of game code reads like
// the Java it stands for: `activity->getSystemService("vibrator")`, `vibrator->vibrate(20)`.
//
// Java objects come back as shared handles; a null handle is a missing object (a class the device does
// not have, a service it does not offer). Callers check for null; nothing here throws for a missing
// object. Durations are milliseconds, amplitudes are on Android's 1-255 scale (0 = off).
//
// The bridge is process-wide, as the Java VM behind it is: `AndroidBridge::Current()`. A desktop build
// starts with the DesktopAndroidBridge; tests install a RecordingAndroidBridge of their own.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A Java object the bridge hands out. Typed handles (the vibrator, a class) derive from it.
class AndroidJavaObject {
public:
    virtual ~AndroidJavaObject() = default;
    /// The Java class name, e.g. "android.os.Vibrator".
    [[nodiscard]] virtual std::string className() const = 0;
};

/// An android.os.VibrationEffect, as made by VibrationEffect.createOneShot or createWaveform.
class VibrationEffect : public AndroidJavaObject {
public:
    enum class Kind { OneShot, Waveform };

    static VibrationEffect OneShot(int64_t milliseconds, int amplitude);
    static VibrationEffect Waveform(std::span<const int64_t> timings, std::span<const int> amplitudes,
                                    int repeat);

    [[nodiscard]] std::string className() const override { return "android.os.VibrationEffect"; }
    [[nodiscard]] Kind kind() const { return kind_; }
    /// One entry for a one-shot effect; one per segment of a waveform.
    [[nodiscard]] const std::vector<int64_t>& timings() const { return timings_; }
    [[nodiscard]] const std::vector<int>& amplitudes() const { return amplitudes_; }
    /// Index to repeat from, -1 = play once (waveforms only).
    [[nodiscard]] int repeat() const { return repeat_; }
    /// The factory call that makes this effect: "VibrationEffect.createOneShot(20, 40)".
    [[nodiscard]] std::string ToString() const;

private:
    Kind kind_ = Kind::OneShot;
    std::vector<int64_t> timings_;
    std::vector<int> amplitudes_;
    int repeat_ = -1;
};

/// android.os.Vibrator, the "vibrator" system service.
class AndroidVibrator : public AndroidJavaObject {
public:
    [[nodiscard]] std::string className() const override { return "android.os.Vibrator"; }
    /// vibrate(long milliseconds): at the device's default strength.
    virtual void vibrate(int64_t milliseconds) = 0;
    /// vibrate(long[] pattern, int repeat): off/on durations starting with off; repeat -1 = once.
    virtual void vibrate(std::span<const int64_t> pattern, int repeat) = 0;
    /// vibrate(VibrationEffect), API level 26 and above.
    virtual void vibrate(const VibrationEffect& effect) = 0;
};

/// A Java class found by name (Class.forName).
class AndroidJavaClass : public AndroidJavaObject {};

/// The class android.os.VibrationEffect and its static factories. A factory may give null (the
/// device refused the arguments).
class VibrationEffectClass : public AndroidJavaClass {
public:
    static constexpr std::string_view Name = "android.os.VibrationEffect";
    [[nodiscard]] std::string className() const override { return std::string(Name); }
    virtual std::shared_ptr<VibrationEffect> createOneShot(int64_t milliseconds, int amplitude) = 0;
    virtual std::shared_ptr<VibrationEffect> createWaveform(std::span<const int64_t> timings,
                                                            std::span<const int> amplitudes, int repeat) = 0;
};

/// android.app.Activity: the one service the game asks it for is "vibrator".
class AndroidActivity : public AndroidJavaObject {
public:
    [[nodiscard]] std::string className() const override { return "android.app.Activity"; }
    /// getSystemService(name): the service object, or null when the device has none of that name.
    virtual std::shared_ptr<AndroidJavaObject> getSystemService(std::string_view name) = 0;
};

/// The bridge itself.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    /// The static field "currentActivity" of the engine's Android player class; null when there is none.
    virtual std::shared_ptr<AndroidActivity> currentActivity() = 0;
    /// Class.forName(name): the class, or null when the device does not have it. The only class the
    /// game looks for is android.os.VibrationEffect (VibrationEffectClass::Name).
    virtual std::shared_ptr<AndroidJavaClass> FindClass(std::string_view name) = 0;

    /// The process-wide bridge. Until one is installed, a DesktopAndroidBridge made on first use.
    static AndroidBridge& Current();
    /// Installs `bridge` as the current one; null goes back to a fresh desktop bridge on next use.
    /// Handles taken from the old bridge stay with whoever cached them (the game keeps its own per
    /// scene: install the bridge before the game's scene is built).
    static void SetCurrent(std::shared_ptr<AndroidBridge> bridge);
};

/// "[0, 20, 20, 80]": how the bridge's records spell an array.
std::string FormatJavaArray(std::span<const int64_t> values);
std::string FormatJavaArray(std::span<const int> values);

}  // namespace engine
