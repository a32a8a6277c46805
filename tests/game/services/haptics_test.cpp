// Haptics: the calls made through the Android bridge by API level and haptic kind, the fall-backs
// when the device lacks parts, the vibration switch and its stored key, and the vibration button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/pref_keys.h"
#include "game/services/haptic_types.h"
#include "game/services/vibrator_btn_ui.h"
#include "tests/game/services/services_fixture.h"

namespace game {
namespace {

using engine::DeviceInfo;
using Device = engine::RecordingAndroidBridge::Device;
using Calls = std::vector<std::string>;

// The arguments are milliseconds and amplitude, so this is 20 ms at strength 40. The text must
// match the bridge's recording character for character. It is defined before kModern because
// strings at namespace scope are initialised in order of definition, and kModern is built from it.
const std::string kOneShot = "VibrationEffect.createOneShot(20, 40)";
const std::string kFindClass = "FindClass(\"android.os.VibrationEffect\")";

// Adds the stored switch to the services scene. A test sets the device and operating system, loads
// through one of these helpers, triggers, and then compares the bridge's calls and the log.
class Haptics : public testing::ServicesTest {
protected:
    /// A loaded scene whose manager read `stored` (nothing stored when null).
    void LoadWithSwitch(const int* stored) {
        // The key goes in before the manager is added and the scene loaded, since that is when the
        // switch is read. A null pointer leaves the key absent, which is not the same as storing
        // 0: absent reads as on, 0 as off.
        if (stored) store.SetInt("VibratorEnable", *stored);
        AddVibratorManager();
        scene.Load();
    }
    void LoadSwitchedOn() {
        const int on = 1;
        LoadWithSwitch(&on);
    }
};

// --- API level --------------------------------------------------------------------------------------

struct ApiCase {
    // This becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must be unique within its table.
    const char* name;
    const char* operatingSystem;
    Calls calls;  // everything recorded by the first Trigger(1)
};

// GoogleTest finds this overload through the argument's namespace. Without it, a failing case
// would be printed as the raw bytes of the struct.
void PrintTo(const ApiCase& c, std::ostream* os) {
    *os << c.operatingSystem;
}

class TriggerByApiLevel : public Haptics, public ::testing::WithParamInterface<ApiCase> {};

// Compares the full call list, including the fetch of the activity and the vibrator service,
// because this is the first use in a fresh scene. Later tables leave those two calls out through
// VibrationCalls.
TEST_P(TriggerByApiLevel, MakesTheCallsOfThatLevel) {
    // The description must be set before the first trigger, because a level that has been read is
    // kept.
    DeviceInfo::SetOperatingSystem(GetParam().operatingSystem);
    LoadSwitchedOn();
    VibratorManager::Trigger(1);
    EXPECT_EQ(bridge->calls(), GetParam().calls);
    EXPECT_EQ(log.lines(), Calls{"[VibratorManager]:Trigger1"});
}

// From API 26 on, an effect object is built and handed to vibrate. Below that, the duration goes
// to vibrate directly, so the 20 ms remain and the amplitude of 40 is lost.
const Calls kModern{"currentActivity", "getSystemService(\"vibrator\")", kFindClass, kOneShot,
                    "vibrate(" + kOneShot + ")"};
const Calls kLegacy{"currentActivity", "getSystemService(\"vibrator\")", "vibrate(20)"};

// API 26 and 25 pin the boundary from both sides. The rows fit a reading of at most three
// characters after the first dash, with blanks ignored: "API-100" must give 100, as two digits
// would give 10 and the legacy calls, and " 29" gives 29. In "Android-25 / API-33" the first dash
// yields 25, hence legacy, where the last dash would have yielded 33.
INSTANTIATE_TEST_SUITE_P(
    Haptics, TriggerByApiLevel,
    ::testing::Values(ApiCase{"api26", "Android OS 8.0.0 / API-26 (OPR6.170623.013)", kModern},
                      ApiCase{"api25", "Android OS 7.1.1 / API-25 (NMF26F)", kLegacy},
                      ApiCase{"api19", "Android OS 4.4.2 / API-19 (KOT49H)", kLegacy},
                      ApiCase{"desktop_default", "Android OS 13 / API-33 (desktop stand-in)", kModern},
                      ApiCase{"three_digits", "Android OS 99 / API-100 (future)", kModern},
                      // Blanks around the number are allowed.
                      ApiCase{"blank_before", "Android OS 10 / API- 29 (x)", kModern},
                      ApiCase{"ends_after_number", "Android OS 7.1 / API-25", kLegacy},
                      // Fewer than three characters after the dash: the number is still read.
                      ApiCase{"short_tail", "API-9", kLegacy},
                      // Only the first dash counts.
                      ApiCase{"first_dash", "Android-25 / API-33", kLegacy}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither a manager nor a loaded scene is needed to read the level. The kept value belongs to the
// scene's game state, so the next test starts without it and can set another system.
TEST_F(Haptics, ApiLevelIsReadOnceAndKept) {
    DeviceInfo::SetOperatingSystem("Android OS 7.1.1 / API-25 (NMF26F)");
    EXPECT_EQ(AndroidTaptic::AndroidSDKVersion(), 25);
    DeviceInfo::SetOperatingSystem("Android OS 13 / API-33 (x)");
    EXPECT_EQ(AndroidTaptic::AndroidSDKVersion(), 25);
}

// A description without a readable level fails the trigger, which logs the reason and carries on;
// the level is tried again at the next trigger.
struct UnreadableCase {
    const char* name;
    const char* operatingSystem;
    // The complete line expected in the log, with the description quoted in it.
    const char* message;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.operatingSystem;
}

class UnreadableApiLevel : public Haptics, public ::testing::WithParamInterface<UnreadableCase> {};

// Two triggers show that a failed read is not kept: the second one tries again and logs the same
// reason. The usual Trigger1 line is missing because the failure comes before it is written.
TEST_P(UnreadableApiLevel, IsLoggedAndNeverReachesTheCaller) {
    DeviceInfo::SetOperatingSystem(GetParam().operatingSystem);
    LoadSwitchedOn();
    EXPECT_NO_THROW(VibratorManager::Trigger(1));
    EXPECT_NO_THROW(VibratorManager::Trigger(1));
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces.
    EXPECT_EQ(log.lines(), (Calls{GetParam().message, GetParam().message}));
    EXPECT_EQ(VibrationCalls(), Calls{});
}

// There are two messages: one for a description without a dash, and one for a dash not followed by
// a readable number. "API-2x" belongs to the second, so a number with text attached is rejected
// rather than read as 2.
INSTANTIATE_TEST_SUITE_P(
    Haptics, UnreadableApiLevel,
    ::testing::Values(
        UnreadableCase{"no_dash", "Windows 11 Pro",
                       "AndroidTaptic: no API level in the operating-system description \"Windows 11 Pro\""},
        UnreadableCase{"letters", "Linux-abc 6.1",
                       "AndroidTaptic: cannot read the API level from the operating-system description "
                       "\"Linux-abc 6.1\""},
        UnreadableCase{
            "nothing_after_dash", "API-",
            "AndroidTaptic: cannot read the API level from the operating-system description \"API-\""},
        UnreadableCase{
            "number_then_text", "API-2x",
            "AndroidTaptic: cannot read the API level from the operating-system description \"API-2x\""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- haptic kinds -----------------------------------------------------------------------------------

struct KindCase {
    const char* name;
    // Passed to Trigger unchanged. The table covers 0 to 6 except 1, which the API level cases
    // use, and adds values outside that range.
    int level;
    const char* operatingSystem;
    Calls calls;  // after the first use
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class HapticKinds : public Haptics, public ::testing::WithParamInterface<KindCase> {};

// Runs one kind on one system. The activity and service calls are stripped, so a row lists only
// what the kind itself causes.
TEST_P(HapticKinds, VibrateAsTheTableSays) {
    const KindCase& c = GetParam();
    DeviceInfo::SetOperatingSystem(c.operatingSystem);
    LoadSwitchedOn();
    VibratorManager::Trigger(c.level);
    EXPECT_EQ(VibrationCalls(), c.calls);
    // The line is written whatever the kind, also for kinds that make no vibration.
    EXPECT_EQ(log.lines(), Calls{"[VibratorManager]:Trigger" + std::to_string(c.level)});
}

constexpr const char* kApi33 = "Android OS 13 / API-33 (TQ3A)";
constexpr const char* kApi25 = "Android OS 7.1.1 / API-25 (NMF26F)";
// The first array holds durations in milliseconds and the second the strength during each, so both
// need the same length. This one waits 0 ms, buzzes 20 ms at 40, pauses 20 ms, then buzzes 80 ms
// at 255: 120 ms in all. The final -1 means no repeat.
const std::string kSuccess = "VibrationEffect.createWaveform([0, 20, 20, 80], [0, 40, 0, 255], -1)";
// The strong part comes first here: 80 ms at 255, a 20 ms pause, then 40 ms at 120.
const std::string kWarning = "VibrationEffect.createWaveform([0, 80, 20, 40], [0, 255, 0, 120], -1)";
// Four pulses with 20 ms pauses between them: 40 ms at 120 twice, 80 ms at 255, then 20 ms at 40.
// The whole pattern lasts 240 ms.
const std::string kFailure =
    "VibrationEffect.createWaveform([0, 40, 20, 40, 20, 80, 20, 20], [0, 120, 0, 120, 0, 255, 0, 40], -1)";

// Kind 0 makes the same one-shot as kind 1. On API 25 the durations stay the same but the
// amplitudes are dropped, so a pattern keeps its rhythm and loses its strengths. Kinds 7, 9 and -1
// do not even look up the effect class, so their call lists are empty.
INSTANTIATE_TEST_SUITE_P(
    Haptics, HapticKinds,
    ::testing::Values(KindCase{"selection", 0, kApi33, {kFindClass, kOneShot, "vibrate(" + kOneShot + ")"}},
                      KindCase{"medium",
                               2,
                               kApi33,
                               {kFindClass, "VibrationEffect.createOneShot(40, 120)",
                                "vibrate(VibrationEffect.createOneShot(40, 120))"}},
                      KindCase{"heavy",
                               3,
                               kApi33,
                               {kFindClass, "VibrationEffect.createOneShot(80, 255)",
                                "vibrate(VibrationEffect.createOneShot(80, 255))"}},
                      KindCase{"success", 4, kApi33, {kFindClass, kSuccess, "vibrate(" + kSuccess + ")"}},
                      KindCase{"warning", 5, kApi33, {kFindClass, kWarning, "vibrate(" + kWarning + ")"}},
                      KindCase{"failure", 6, kApi33, {kFindClass, kFailure, "vibrate(" + kFailure + ")"}},
                      KindCase{"heavy_legacy", 3, kApi25, {"vibrate(80)"}},
                      KindCase{"success_legacy", 4, kApi25, {"vibrate([0, 20, 20, 80], -1)"}},
                      KindCase{"warning_legacy", 5, kApi25, {"vibrate([0, 80, 20, 40], -1)"}},
                      KindCase{"failure_legacy", 6, kApi25, {"vibrate([0, 40, 20, 40, 20, 80, 20, 20], -1)"}},
                      KindCase{"unknown_7", 7, kApi33, {}}, KindCase{"unknown_9", 9, kApi33, {}},
                      KindCase{"negative", -1, kApi33, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- a device without some parts --------------------------------------------------------------------

struct MissingCase {
    const char* name;
    // Rows name only the part that is missing, and the other fields keep the defaults of the
    // struct.
    Device device;
    const char* operatingSystem;
    int level;
    Calls calls;  // after the first use
    // The whole log in order, so an unexpected extra line fails the case too.
    Calls lines;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingParts : public Haptics, public ::testing::WithParamInterface<MissingCase> {};

// A one-shot still has a plain duration to fall back on, while a waveform on the modern path has
// no substitute and ends silently.
TEST_P(MissingParts, OneShotsFallBackAndWaveformsDoNothing) {
    const MissingCase& c = GetParam();
    // The device is set before the first trigger, because its activity, vibrator and effect class
    // are fetched at first use.
    bridge->SetDevice(c.device);
    DeviceInfo::SetOperatingSystem(c.operatingSystem);
    LoadSwitchedOn();
    VibratorManager::Trigger(c.level);
    EXPECT_EQ(VibrationCalls(), c.calls);
    EXPECT_EQ(log.lines(), c.lines);
}

// The trigger line is expected even in the rows where nothing vibrates, so it does not prove that
// the device buzzed.
const Calls kTrigger1{"[VibratorManager]:Trigger1"};
const Calls kTrigger4{"[VibratorManager]:Trigger4"};

// Without the class, or when it yields no effect, kind 1 ends in "vibrate(20)" and kind 4 stops.
// Without a vibrator the effect is still built, but no vibrate call follows. Without an activity
// the service is never requested, so VibrationCalls strips one call instead of two. In the legacy
// waveform row the trigger line still follows the logged trace, so the error does not end the
// trigger.
INSTANTIATE_TEST_SUITE_P(
    Haptics, MissingParts,
    ::testing::Values(
        MissingCase{"no_class_one_shot",
                    {.hasVibrationEffectClass = false},
                    kApi33,
                    1,
                    {kFindClass, "vibrate(20)"},
                    kTrigger1},
        MissingCase{
            "no_class_waveform", {.hasVibrationEffectClass = false}, kApi33, 4, {kFindClass}, kTrigger4},
        MissingCase{"no_effect_one_shot",
                    {.effectsMissing = true},
                    kApi33,
                    1,
                    {kFindClass, kOneShot, "vibrate(20)"},
                    kTrigger1},
        MissingCase{
            "no_effect_waveform", {.effectsMissing = true}, kApi33, 4, {kFindClass, kSuccess}, kTrigger4},
        MissingCase{
            "no_vibrator_one_shot", {.hasVibrator = false}, kApi33, 1, {kFindClass, kOneShot}, kTrigger1},
        MissingCase{
            "no_vibrator_waveform", {.hasVibrator = false}, kApi33, 4, {kFindClass, kSuccess}, kTrigger4},
        MissingCase{"no_vibrator_legacy_one_shot", {.hasVibrator = false}, kApi25, 1, {}, kTrigger1},
        // The legacy pattern call goes through the missing vibrator: caught, its trace logged.
        MissingCase{"no_vibrator_legacy_waveform",
                    {.hasVibrator = false},
                    kApi25,
                    4,
                    {},
                    {"NullReferenceException: the vibrator service is missing",
                     "  at AndroidTaptic::AndroidVibrate(pattern, amplitudes, repeat)",
                     "  at AndroidTaptic::Haptic(4)", "[VibratorManager]:Trigger4"}},
        MissingCase{"no_activity", {.hasActivity = false}, kApi33, 1, {kFindClass, kOneShot}, kTrigger1}),
    [](const auto& info) { return std::string(info.param.name); });

// A lookup that finds nothing is remembered as well. The first trigger looks for the class and
// falls back, kind 4 adds no call, and the third trigger goes straight to "vibrate(20)". The
// system is left at its default, which takes the modern path.
TEST_F(Haptics, TheVibrationEffectClassIsLookedUpOnce) {
    bridge->SetDevice({.hasVibrationEffectClass = false});
    LoadSwitchedOn();
    VibratorManager::Trigger(1);
    VibratorManager::Trigger(4);
    VibratorManager::Trigger(1);
    EXPECT_EQ(VibrationCalls(), (Calls{kFindClass, "vibrate(20)", "vibrate(20)"}));
}

// --- the switch -------------------------------------------------------------------------------------

struct StoredCase {
    const char* name;
    // When false, the key stays absent and value is not used.
    bool stored;
    int value;
    bool on;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredSwitch : public Haptics, public ::testing::WithParamInterface<StoredCase> {};

// Only 1 reads as on; the key is written straight back as 1 or 0.
TEST_P(StoredSwitch, ReadsOnlyOneAsOnAndWritesItBack) {
    const StoredCase& c = GetParam();
    LoadWithSwitch(c.stored ? &c.value : nullptr);
    EXPECT_EQ(VibratorManager::vibratorEnable(), c.on);
    // An absent key must exist after the load, which proves that the manager writes the switch
    // even when it found nothing.
    ASSERT_TRUE(store.HasKey("VibratorEnable"));
    // The default of -7 is neither 1 nor 0, so a missing key cannot pass for either state.
    EXPECT_EQ(store.GetInt("VibratorEnable", -7), c.on ? 1 : 0);
}

// An absent key counts as on. The values 2 and -1 show that the test is for exactly 1 and not for
// non-zero, and both are written back as 0.
INSTANTIATE_TEST_SUITE_P(Haptics, StoredSwitch,
                         ::testing::Values(StoredCase{"absent", false, 0, true},
                                           StoredCase{"one", true, 1, true},
                                           StoredCase{"zero", true, 0, false},
                                           StoredCase{"two", true, 2, false},
                                           StoredCase{"minus_one", true, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the unfiltered call list, because a switched-off trigger must not even fetch the activity.
TEST_F(Haptics, SwitchedOffATriggerOnlyLogsAndCallsNothing) {
    const int off = 0;
    LoadWithSwitch(&off);
    VibratorManager::Trigger(1);
    EXPECT_EQ(log.lines(), Calls{"[VibratorManager]:VibratorEnable==False"});
    EXPECT_EQ(bridge->calls(), Calls{});
}

// The scene is never loaded here. The switch starts as off and only becomes on when a manager
// reads the store, where an absent key means on.
TEST_F(Haptics, BeforeAnyManagerIsCreatedTheSwitchReadsOff) {
    VibratorManager::Trigger(1);
    EXPECT_EQ(log.lines(), Calls{"[VibratorManager]:VibratorEnable==False"});
    EXPECT_EQ(bridge->calls(), Calls{});
}

// Records what the switch tells it.
struct SwitchProbe {
    // Holds the states in the order they arrived, so tests can check both how often and when the
    // probe was told. The callback is given the probe's address, so the probe must outlive the
    // binding's use.
    std::vector<bool> told;
    void Tell(bool on) { told.push_back(on); }
};

// Binding reports the current state at once, which is the first true. The two switches then add
// false and true, and the store follows each change.
TEST_F(Haptics, SwitchStoresTheNewStateAndTellsEveryCallback) {
    LoadSwitchedOn();
    SwitchProbe probe;
    const engine::Connection told = VibratorManager::BindEvent(CallBack<bool>(&probe, &SwitchProbe::Tell));
    VibratorManager::Switch();
    EXPECT_FALSE(VibratorManager::vibratorEnable());
    EXPECT_EQ(store.GetInt("VibratorEnable", -7), 0);
    VibratorManager::Switch();
    EXPECT_EQ(store.GetInt("VibratorEnable", -7), 1);
    EXPECT_EQ(probe.told, (std::vector<bool>{true, false, true}));
}

// A new binding reports the state to every bound callback, not just the new one. The first probe
// therefore hears false twice, and a callback must cope with being told a state it already has.
TEST_F(Haptics, BindingASecondCallbackTellsTheFirstAgain) {
    const int off = 0;
    LoadWithSwitch(&off);
    SwitchProbe first;
    SwitchProbe second;
    engine::Connection toFirst = VibratorManager::BindEvent(CallBack<bool>(&first, &SwitchProbe::Tell));
    const engine::Connection toSecond =
        VibratorManager::BindEvent(CallBack<bool>(&second, &SwitchProbe::Tell));
    EXPECT_EQ(first.told, (std::vector<bool>{false, false}));
    EXPECT_EQ(second.told, (std::vector<bool>{false}));

    // After the disconnect the switch to on reaches only the second probe, and the first stays at
    // two entries.
    toFirst.Disconnect();
    VibratorManager::Switch();
    EXPECT_EQ(first.told.size(), 2u);
    EXPECT_EQ(second.told, (std::vector<bool>{false, true}));
}

// A trigger called every frame gets through at most once per interval of game time.
TEST_F(Haptics, UpdateTriggerIsRateLimited) {
    LoadSwitchedOn();
    // Collects the frame numbers at which a buzz was recorded, so the spacing can be checked as
    // well as the count.
    std::vector<int> buzzFrames;
    // At 60 frames a second, 0.5 s is 30 frames. The first call does not pass at once: time counts
    // from zero and reaches 30 / 60 = 0.5 at frame 30, then again at frame 60. The next would be
    // frame 90, beyond the 72 run here. Frame comes before the trigger, so at frame n the game
    // time is n / 60.
    for (int frame = 1; frame <= 72; ++frame) {  // 1.2 s at 60 frames a second
        Frame();
        const size_t before = bridge->buzzes().size();
        VibratorManager::UpdateTrigger(1, 0.5f);
        if (bridge->buzzes().size() != before) buzzFrames.push_back(frame);
    }
    EXPECT_EQ(buzzFrames, (std::vector<int>{30, 60}));
    // Held-back calls write no log line either, otherwise there would be 72.
    EXPECT_EQ(log.Count("[VibratorManager]:Trigger1"), 2);
}

// --- the button -------------------------------------------------------------------------------------

class VibrationButton : public Haptics {
protected:
    // Call this before scene.Load, so the button, image and sprites are set when the component
    // starts. The sprite names serve as markers that show which one is displayed.
    VibratorBtnUI& AddButton() {
        engine::GameObject& object = scene.CreateObject("VibratorBtn");
        engine::Image& image = object.AddComponent<engine::Image>();
        engine::Button& button = object.AddComponent<engine::Button>();
        VibratorBtnUI& ui = object.AddComponent<VibratorBtnUI>();
        ui.btn = &button;
        ui.btnImg = &image;
        ui.vibratorOnSprite.name = "on";
        ui.vibratorOffSprite.name = "off";
        return ui;
    }
    // Raises the click event directly, without a pointer, so neither position nor visibility
    // matters and the handlers have run when it returns.
    static void Click(VibratorBtnUI& ui) { ui.btn->onClick.Emit(); }
};

// The key is absent, so the switch starts on. The handler switches before it triggers: turning off
// makes the trigger log the disabled line, and turning on makes it buzz. The reverse order would
// buzz on the way to off.
TEST_F(VibrationButton, ShowsTheStateAndAClickSwitchesThenBuzzes) {
    AddVibratorManager();
    VibratorBtnUI& ui = AddButton();
    scene.Load();
    Frame();
    EXPECT_EQ(ui.btnImg->sprite.name, "on");

    Click(ui);  // off: only the disabled line
    EXPECT_EQ(ui.btnImg->sprite.name, "off");
    EXPECT_EQ(store.GetInt("VibratorEnable", -7), 0);
    EXPECT_EQ(log.lines(), Calls{"[VibratorManager]:VibratorEnable==False"});
    EXPECT_EQ(bridge->buzzes().size(), 0u);

    Click(ui);  // on again: a confirming buzz
    EXPECT_EQ(ui.btnImg->sprite.name, "on");
    EXPECT_EQ(bridge->buzzes().size(), 1u);
    // The log is not cleared between the clicks, so it holds one line from each.
    EXPECT_EQ(log.lines(), (Calls{"[VibratorManager]:VibratorEnable==False", "[VibratorManager]:Trigger1"}));
}

// The model only decides whether the button is offered. "ipad" counts as offered, so the
// comparison is case-sensitive, and the question can be asked before any manager exists.
TEST_F(VibrationButton, IsHiddenOnPadAndPodModelsWhileVibrationFollowsTheSwitch) {
    struct ModelCase {
        const char* model;
        bool offered;
    };
    for (const ModelCase& c :
         {ModelCase{"iPad8,1", false}, ModelCase{"iPod touch", false}, ModelCase{"Galaxy Tab", true},
          ModelCase{"ipad", true}, ModelCase{"Desktop", true}}) {
        SCOPED_TRACE(c.model);
        DeviceInfo::SetDeviceModel(c.model);
        EXPECT_EQ(VibratorManager::IsiPadOriPod(), !c.offered);
    }

    // Set before the load, because the button decides at its start whether to hide.
    DeviceInfo::SetDeviceModel("iPad8,1");
    AddVibratorManager();
    VibratorBtnUI& ui = AddButton();
    scene.Load();
    Frame();
    EXPECT_FALSE(ui.gameObject().activeSelf());
    // The hidden button never subscribes to clicks, so raising one would do nothing.
    EXPECT_EQ(ui.btn->onClick.slotCount(), 0u);
    EXPECT_EQ(ui.btnImg->sprite.name, "");  // never bound

    // With the button hidden, the absent key still reads as on and a trigger buzzes as usual.
    VibratorManager::Trigger(1);
    EXPECT_EQ(bridge->buzzes().size(), 1u);
}

// The switch outlives the button: a switch after the button is gone must not reach it.
TEST_F(VibrationButton, AGoneButtonIsNoLongerTold) {
    AddVibratorManager();
    VibratorBtnUI& ui = AddButton();
    scene.Load();
    Frame();
    // The frame that follows lets the removal run its course before the switch is used. The button
    // has to take back its callback on destruction, or Switch would call into an object that no
    // longer exists.
    scene.Destroy(ui.gameObject());
    Frame();
    VibratorManager::Switch();
    EXPECT_FALSE(VibratorManager::vibratorEnable());
}

}  // namespace
}  // namespace game
