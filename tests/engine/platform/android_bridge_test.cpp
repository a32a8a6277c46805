// The Android bridge stand-in: what a scripted device hands out and how every call is recorded, what
// each form of vibrate asks of the motor, the desktop bridge, and the process-wide current bridge.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/controller_rumble.h"
#include "engine/platform/desktop_android_bridge.h"
#include "engine/platform/recording_android_bridge.h"

namespace engine {
namespace {

using Device = RecordingAndroidBridge::Device;

std::shared_ptr<AndroidVibrator> VibratorOf(AndroidActivity& activity) {
    // The cast gives null both for a missing service and for one of another type, so callers need
    // a single null check.
    return std::dynamic_pointer_cast<AndroidVibrator>(activity.getSystemService("vibrator"));
}

struct DeviceCase {
    const char* name;
    Device device;
    bool activity;
    bool vibrator;
    bool effectClass;
    bool effect;
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptedDevice : public ::testing::TestWithParam<DeviceCase> {};

// Every part is asked for and recorded whether the device has it or not; a missing one answers null.
TEST_P(ScriptedDevice, HandsOutWhatItHasAndRecordsEveryRequest) {
    const DeviceCase& c = GetParam();
    RecordingAndroidBridge bridge(c.device);
    const auto activity = bridge.currentActivity();
    ASSERT_EQ(activity != nullptr, c.activity);
    // Without an activity there is nothing to ask for a vibrator, so that request is never made.
    // The expected calls below leave it out for the same reason.
    const std::shared_ptr<AndroidVibrator> vibrator = activity ? VibratorOf(*activity) : nullptr;
    EXPECT_EQ(vibrator != nullptr, c.vibrator);
    const auto effectClass =
        std::dynamic_pointer_cast<VibrationEffectClass>(bridge.FindClass(VibrationEffectClass::Name));
    EXPECT_EQ(effectClass != nullptr, c.effectClass);
    const auto effect = effectClass ? effectClass->createOneShot(20, 40) : nullptr;
    EXPECT_EQ(effect != nullptr, c.effect);

    // A request is expected whenever its owner exists, whatever the answer was. The device without
    // a vibrator still lists getSystemService, and the one that refuses effects still lists
    // createOneShot; only a missing activity or class shortens the list.
    std::vector<std::string> expected{"currentActivity"};
    if (c.activity) expected.push_back("getSystemService(\"vibrator\")");
    expected.push_back("FindClass(\"android.os.VibrationEffect\")");
    if (c.effectClass) expected.push_back("VibrationEffect.createOneShot(20, 40)");
    EXPECT_EQ(bridge.calls(), expected);
}

// Each row after the first changes one property of the default device, so a difference in the
// expected flags comes from that property alone.
INSTANTIATE_TEST_SUITE_P(
    Bridge, ScriptedDevice,
    ::testing::Values(DeviceCase{"everything", Device{}, true, true, true, true},
                      DeviceCase{"no_activity", Device{.hasActivity = false}, false, false, true, true},
                      DeviceCase{"no_vibrator", Device{.hasVibrator = false}, true, false, true, true},
                      DeviceCase{"no_effect_class", Device{.hasVibrationEffectClass = false}, true, true,
                                 false, false},
                      DeviceCase{"effects_refused", Device{.effectsMissing = true}, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bridge, OtherServicesAndClassesAreMissing) {
    RecordingAndroidBridge bridge;
    EXPECT_EQ(bridge.currentActivity()->getSystemService("audio"), nullptr);
    EXPECT_EQ(bridge.FindClass("android.os.VibrationAttributes"), nullptr);
    EXPECT_EQ(bridge.calls(), (std::vector<std::string>{"currentActivity", "getSystemService(\"audio\")",
                                                        "FindClass(\"android.os.VibrationAttributes\")"}));
}

TEST(Bridge, RecordsEachFormOfVibrateInTheJavaSpellingAndCanLogIt) {
    RecordingAndroidBridge bridge;
    const auto vibrator = VibratorOf(*bridge.currentActivity());
    auto effects =
        std::dynamic_pointer_cast<VibrationEffectClass>(bridge.FindClass(VibrationEffectClass::Name));
    ASSERT_TRUE(vibrator && effects);
    // Fetching the vibrator and the effect class has already recorded three calls. They are
    // cleared before logging is switched on, so calls and log lines can be compared with the same
    // list.
    bridge.ClearCalls();
    bridge.SetLogCalls(true);
    Log::Capture log;

    const std::array<int64_t, 4> timings{0, 20, 20, 80};
    const std::array<int, 4> amplitudes{0, 40, 0, 255};
    vibrator->vibrate(20);
    // In Android's convention a pattern alternates waits and vibrations, starting with a wait, and
    // the last argument is the index to repeat from, with -1 for no repeat.
    vibrator->vibrate(timings, -1);
    // The effect is created before vibrate is called with it, and both are recorded. The four
    // vibrations thus leave six entries.
    vibrator->vibrate(*effects->createOneShot(40, 120));
    vibrator->vibrate(*effects->createWaveform(timings, amplitudes, 2));

    const std::vector<std::string> expected{
        "vibrate(20)",
        "vibrate([0, 20, 20, 80], -1)",
        "VibrationEffect.createOneShot(40, 120)",
        "vibrate(VibrationEffect.createOneShot(40, 120))",
        "VibrationEffect.createWaveform([0, 20, 20, 80], [0, 40, 0, 255], 2)",
        "vibrate(VibrationEffect.createWaveform([0, 20, 20, 80], [0, 40, 0, 255], 2))",
    };
    EXPECT_EQ(bridge.calls(), expected);
    std::vector<std::string> logged;
    for (const auto& call : expected) logged.push_back("[Android] " + call);
    EXPECT_EQ(log.lines(), logged);
}

TEST(Bridge, HandlesKeepWorkingAfterTheBridgeIsGone) {
    std::shared_ptr<AndroidVibrator> vibrator;
    {
        RecordingAndroidBridge bridge;
        // The bridge and the activity are both gone after this block, which leaves the vibrator as
        // the only handle still held.
        vibrator = VibratorOf(*bridge.currentActivity());
    }
    ASSERT_NE(vibrator, nullptr);
    vibrator->vibrate(20);  // no bridge left to tell; must not touch it
}

TEST(Bridge, ADeviceChangeReachesLaterRequestsOnly) {
    RecordingAndroidBridge bridge;
    const auto activity = bridge.currentActivity();
    // Only hasVibrator is named, so the other properties go back to their defaults. The activity
    // handed out earlier looks at the device as it is when asked, and so finds no vibrator now.
    bridge.SetDevice({.hasVibrator = false});
    EXPECT_EQ(VibratorOf(*activity), nullptr);
    EXPECT_NE(activity, nullptr);
}

struct BuzzCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything. The arrays
    // they use are constants at namespace scope for that reason, which also keeps them alive for
    // the spans made from them.
    Buzz (*make)();
    int64_t milliseconds;
    int amplitude;
};

void PrintTo(const BuzzCase& c, std::ostream* os) {
    *os << c.name;
}

class BuzzOfEachForm : public ::testing::TestWithParam<BuzzCase> {};

TEST_P(BuzzOfEachForm, IsTheWholeLengthAtTheStrongestAmplitude) {
    // The length counts the pauses too: 0 + 20 + 20 + 80 gives 120. The silent pattern lasts 30 +
    // 0 + 20 + 0 = 50, but both of its vibrating parts are zero, so its amplitude is 0.
    const Buzz buzz = GetParam().make();
    EXPECT_EQ(buzz.milliseconds, GetParam().milliseconds);
    EXPECT_EQ(buzz.amplitude, GetParam().amplitude);
}

constexpr std::array<int64_t, 4> kSuccessTimings{0, 20, 20, 80};
constexpr std::array<int, 4> kSuccessAmplitudes{0, 40, 0, 255};
constexpr std::array<int64_t, 4> kSilentPattern{30, 0, 20, 0};
// The negative timing counts as zero, so the length is 0 + 10 + 10 = 20 and not 15.
constexpr std::array<int64_t, 3> kNegativeTimings{-5, 10, 10};
constexpr std::array<int, 2> kShortAmplitudes{0, 300};

INSTANTIATE_TEST_SUITE_P(
    Bridge, BuzzOfEachForm,
    ::testing::Values(
        BuzzCase{"duration", [] { return BuzzOf(20); }, 20, Buzz::DefaultAmplitude},
        BuzzCase{"negative_duration", [] { return BuzzOf(-3); }, 0, Buzz::DefaultAmplitude},
        BuzzCase{"pattern", [] { return BuzzOf(std::span<const int64_t>(kSuccessTimings)); }, 120,
                 Buzz::DefaultAmplitude},
        BuzzCase{"pattern_without_on_time", [] { return BuzzOf(std::span<const int64_t>(kSilentPattern)); },
                 50, 0},
        BuzzCase{"one_shot", [] { return BuzzOf(VibrationEffect::OneShot(40, 120)); }, 40, 120},
        BuzzCase{"waveform",
                 [] { return BuzzOf(VibrationEffect::Waveform(kSuccessTimings, kSuccessAmplitudes, -1)); },
                 120, 255},
        // Fewer amplitudes than timings: the rest are off; amplitudes beyond 255 count as 255.
        BuzzCase{"ragged_waveform",
                 [] { return BuzzOf(VibrationEffect::Waveform(kNegativeTimings, kShortAmplitudes, -1)); }, 20,
                 255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopBridge, RumbleStrengthFollowsTheAmplitude) {
    // The strength is the amplitude divided by 255, so 51 gives 0.2. The default amplitude is a
    // special value outside that scale and counts as full strength.
    EXPECT_FLOAT_EQ(DesktopAndroidBridge::RumbleStrength({20, Buzz::DefaultAmplitude}), 1.0f);
    EXPECT_FLOAT_EQ(DesktopAndroidBridge::RumbleStrength({20, 255}), 1.0f);
    EXPECT_FLOAT_EQ(DesktopAndroidBridge::RumbleStrength({20, 51}), 0.2f);
    EXPECT_FLOAT_EQ(DesktopAndroidBridge::RumbleStrength({20, 0}), 0.0f);
}

// No game controller here (or no controller subsystem at all): the buzz is recorded and nothing fails.
TEST(DesktopBridge, HasEveryPartRecordsAndRumblesWhatThereIs) {
    DesktopAndroidBridge bridge;
    const auto vibrator = VibratorOf(*bridge.currentActivity());
    ASSERT_NE(vibrator, nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<VibrationEffectClass>(bridge.FindClass(VibrationEffectClass::Name)),
              nullptr);
    vibrator->vibrate(20);
    vibrator->vibrate(20);
    // Two equal vibrations stay two entries; they are not merged into one.
    EXPECT_EQ(bridge.buzzes().size(), 2u);
    EXPECT_EQ(bridge.calls().back(), "vibrate(20)");
}

// The game's bridge lives as long as the game: a long run keeps its latest calls, not all of them.
TEST(DesktopBridge, KeepsOnlyItsLatestCallsAndBuzzes) {
    DesktopAndroidBridge bridge;
    const auto vibrator = VibratorOf(*bridge.currentActivity());
    ASSERT_NE(vibrator, nullptr);
    // Each vibration carries its own number as its length, so both ends of the kept window can be
    // recognised. The two calls that fetched the vibrator are long pushed out by then.
    for (int i = 0; i < 3 * static_cast<int>(DesktopAndroidBridge::kKeptCalls); ++i) vibrator->vibrate(i);
    ASSERT_EQ(bridge.calls().size(), DesktopAndroidBridge::kKeptCalls);
    ASSERT_EQ(bridge.buzzes().size(), DesktopAndroidBridge::kKeptCalls);
    // Were the limit 4, the loop would send 0 to 11, the last would be 11 and the oldest kept 11 +
    // 1 - 4 = 8.
    const int last = 3 * static_cast<int>(DesktopAndroidBridge::kKeptCalls) - 1;
    EXPECT_EQ(bridge.calls().back(), "vibrate(" + std::to_string(last) + ")");
    EXPECT_EQ(
        bridge.calls().front(),
        "vibrate(" + std::to_string(last + 1 - static_cast<int>(DesktopAndroidBridge::kKeptCalls)) + ")");
    EXPECT_EQ(bridge.buzzes().back().milliseconds, last);
}

TEST(RecordingBridge, KeepsEveryCallUntilToldToKeepTheLatest) {
    RecordingAndroidBridge bridge;
    const auto vibrator = VibratorOf(*bridge.currentActivity());
    ASSERT_NE(vibrator, nullptr);
    for (int i = 1; i <= 4; ++i) vibrator->vibrate(i);
    EXPECT_EQ(bridge.calls().size(), 6u) << "currentActivity, getSystemService and four vibrations";
    // The limit holds for the buzzes as well as for the calls: after vibrate(5) both lists begin
    // with the vibration of 4 milliseconds.
    bridge.KeepLatestCalls(2);
    EXPECT_EQ(bridge.calls(), (std::vector<std::string>{"vibrate(3)", "vibrate(4)"}));
    vibrator->vibrate(5);
    EXPECT_EQ(bridge.calls(), (std::vector<std::string>{"vibrate(4)", "vibrate(5)"}));
    ASSERT_EQ(bridge.buzzes().size(), 2u);
    EXPECT_EQ(bridge.buzzes().front().milliseconds, 4);
}

TEST(ControllerRumble, NothingToFeelNeedsNoController) {
    ControllerRumble rumble;
    // A strength of zero or a length of zero is each enough for the answer false, whatever the
    // other value is.
    EXPECT_FALSE(rumble.Rumble(0.0f, 100));
    EXPECT_FALSE(rumble.Rumble(1.0f, 0));
}

TEST(CurrentBridge, IsTheDesktopOneUntilAnotherIsInstalled) {
    AndroidBridge::SetCurrent(nullptr);
    // Casting the pointer gives null for another type instead of throwing, so a wrong default
    // bridge shows up as a failed check.
    EXPECT_NE(dynamic_cast<DesktopAndroidBridge*>(&AndroidBridge::Current()), nullptr);
    auto scripted = std::make_shared<RecordingAndroidBridge>();
    AndroidBridge::SetCurrent(scripted);
    EXPECT_EQ(&AndroidBridge::Current(), scripted.get());
    AndroidBridge::SetCurrent(nullptr);
    // The test's own pointer keeps the scripted bridge alive after it is uninstalled, so no new
    // bridge can sit at its address and hide a failure.
    EXPECT_NE(&AndroidBridge::Current(), scripted.get());
    AndroidBridge::SetCurrent(nullptr);
}

}  // namespace
}  // namespace engine
