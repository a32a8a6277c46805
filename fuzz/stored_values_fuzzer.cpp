// Fuzzes what the game reads back from its store: every key the game keeps is absent or holds an int,
// a float or a text chosen by the input (the extremes, NaN and the infinities among them), then the
// real scene is built on that store and plays a few frames, with a press in the middle of the screen.
// Nothing may crash or trip a sanitizer.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animation_system.h"
#include "engine/camera/screen.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/device_info.h"
#include "engine/platform/recording_android_bridge.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_system.h"
#include "game/core/pref_keys.h"
#include "game/scene/game_scene.h"

namespace {

namespace keys = game::PrefKeys;

// Each input spends one choice byte per key in this order, plus whatever bytes that choice reads.
// Reordering or inserting keys therefore changes what a saved input stores, while a key added at
// the end leaves the earlier ones as they were.
constexpr std::array<std::string_view, 17> kKeys = {
    keys::TotalMoney.name,     keys::NowLevel.name,
    keys::PriceLv.name,        keys::PriceMoney.name,
    keys::PropPriceRatio.name, keys::ValueLv.name,
    keys::ValueMoney.name,     keys::OnePropValue.name,
    keys::OfflineLv.name,      keys::OfflineMoney.name,
    keys::TheLastRunTime.name, keys::IsFirstTimeRun.name,
    keys::SoundOn.name,        keys::VibratorEnable.name,
    keys::LevelNumber.name,    keys::FirstInitGAPrefKey.name,
    keys::PendingMoney.name,
};

// Picked by the choice byte divided by 7: byte 57 gives kind 1 and index 8, the largest int32. The
// quotient reaches 36, so all twelve entries can be picked.
constexpr std::array<int32_t, 12> kInts = {0,
                                           1,
                                           -1,
                                           19,
                                           20,
                                           21,
                                           5,
                                           100,
                                           std::numeric_limits<int32_t>::max(),
                                           std::numeric_limits<int32_t>::min(),
                                           1000000,
                                           -1000000};
// Picked the same way under kind 3: byte 31 leaves remainder 3 and quotient 4, which is NaN.
const std::array<float, 12> kFloats = {0.0f,
                                       -0.0f,
                                       1.0f,
                                       -1.0f,
                                       std::numeric_limits<float>::quiet_NaN(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::denorm_min(),
                                       1e30f,
                                       -1e30f};

// A forward-only cursor over the fuzzer's bytes. It borrows the buffer, so it must not outlive the
// call that received it.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Past the end it yields 0 instead of failing, so short inputs still run: an empty one makes
    // every choice 0 and leaves every key absent.
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t Word() {
        uint32_t word = 0;
        // The first byte read ends up highest: 00 00 00 2A gives 42. If only 01 is left, the
        // missing bytes count as zeros and the word is 0x01000000.
        for (int i = 0; i < 4; ++i) word = word << 8 | Byte();
        return word;
    }
    // Stops early when the input runs out, so the text may be shorter than asked or empty; it may
    // also contain zero bytes.
    std::string Text(size_t length) {
        std::string text;
        while (text.size() < length && at_ < size_) text += static_cast<char>(data_[at_++]);
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The process-wide stand-ins; the game's own state is its scene's, fresh with each input.
void ResetClassLevelState() {
    engine::DeviceInfo::ResetToDefaults();
    engine::AdNetwork::SetCurrent(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetStdoutEnabled(false);
    Bytes bytes(data, size);
    auto store = std::make_unique<engine::MemorySettingsStore>();
    for (const std::string_view key : kKeys) {
        const uint8_t choice = bytes.Byte();
        // The remainder selects the kind of value; the quotient, where used, selects a table entry
        // or a text length.
        switch (choice % 7) {
            case 0:
                break;  // absent
            case 1:
                store->Set(key, kInts[(choice / 7) % kInts.size()]);
                break;
            case 2:
                // Every bit pattern is a valid int32: FF FF FF FF is stored as -1.
                store->Set(key, static_cast<int32_t>(bytes.Word()));
                break;
            case 3:
                store->Set(key, kFloats[(choice / 7) % kFloats.size()]);
                break;
            case 4:
                // Reinterprets the bits instead of converting the number, so NaNs and denormals
                // outside the table turn up too: 7F 80 00 00 is infinity.
                store->Set(key, std::bit_cast<float>(bytes.Word()));
                break;
            case 5:
                // The quotient is the length, from 0 to 35 characters (byte 250 gives 35).
                store->Set(key, bytes.Text(choice / 7));
                break;
            default:
                // A well-formed number held as text, so the stored type can be wrong even when the
                // content parses.
                store->Set(key, std::to_string(static_cast<int32_t>(bytes.Word())));
                break;
        }
    }

    // Done before the scene is built as well as after it, so one input's outcome does not depend
    // on the one before.
    ResetClassLevelState();
    auto bridge = std::make_shared<engine::RecordingAndroidBridge>();
    engine::AndroidBridge::SetCurrent(bridge);
    {
        // The inner block destroys the scene while the bridge is still current; the bridge is
        // cleared only afterwards.
        engine::Scene scene;
        // The store is filled before this point because ownership moves to the service here and
        // the local pointer is left null.
        scene.AddService<engine::Settings>(std::move(store));
        // Must come before UiSystem, which looks for the Input in its constructor; without it the
        // UI would take no pointer and the press would not reach it.
        auto& input = scene.AddService<engine::Input>(scene);
        scene.AddService<engine::Screen>(540, 1200);
        scene.AddService<engine::UiSystem>(scene);
        scene.AddService<engine::TweenService>(scene);
        scene.AddService<engine::AnimationSystem>(scene);
        scene.AddService<engine::PhysicsWorld>(scene);
        game::BuildGameScene(scene);
        scene.Load();
        constexpr float kDt = 1.0f / 60.0f;
        for (int frame = 0; frame < 12; ++frame) {
            // Half of 540 by 1200, the middle of the screen. Pressing before frame 4 and releasing
            // before frame 6 leaves two frames with the pointer held.
            if (frame == 4) input.InjectPointerDown(engine::Vector2(270.0f, 600.0f));
            if (frame == 6) input.InjectPointerUp();
            scene.Frame(kDt);
        }
        scene.Shutdown();
    }
    engine::AndroidBridge::SetCurrent(nullptr);
    ResetClassLevelState();
    // No result is checked here: a failure shows only as a crash or a sanitizer report.
    return 0;
}
