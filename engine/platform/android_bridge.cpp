/*
 * Keeps the process-wide bridge in one static slot, and builds vibration effects that can spell
 * themselves as the Java factory call. Both factories fill the same two vectors, and ToString
 * reads them back according to the kind.
 */
#include "engine/platform/android_bridge.h"

#include <fmt/format.h>

#include "engine/platform/desktop_android_bridge.h"

namespace engine {

namespace {

std::shared_ptr<AndroidBridge>& CurrentSlot() {
    static std::shared_ptr<AndroidBridge> current;
    return current;
}

// Shared by both public overloads, so durations and amplitudes are spelt alike: 0 and 20 give "[0,
// 20]", an empty span gives "[]".
template <typename T>
std::string FormatArray(std::span<const T> values) {
    return fmt::format("[{}]", fmt::join(values, ", "));
}

}  // namespace

VibrationEffect VibrationEffect::OneShot(int64_t milliseconds, int amplitude) {
    VibrationEffect effect;
    effect.kind_ = Kind::OneShot;
    effect.timings_ = {milliseconds};
    effect.amplitudes_ = {amplitude};
    return effect;
}

VibrationEffect VibrationEffect::Waveform(std::span<const int64_t> timings, std::span<const int> amplitudes,
                                          int repeat) {
    // Both spans are copied, so the caller's arrays need not outlive this call.
    VibrationEffect effect;
    effect.kind_ = Kind::Waveform;
    effect.timings_.assign(timings.begin(), timings.end());
    effect.amplitudes_.assign(amplitudes.begin(), amplitudes.end());
    effect.repeat_ = repeat;
    return effect;
}

std::string VibrationEffect::ToString() const {
    // front() needs a non-empty vector; OneShot provides that by storing one entry in each.
    if (kind_ == Kind::OneShot)
        return fmt::format("VibrationEffect.createOneShot({}, {})", timings_.front(), amplitudes_.front());
    return fmt::format("VibrationEffect.createWaveform({}, {}, {})", FormatJavaArray(timings_),
                       FormatJavaArray(amplitudes_), repeat_);
}

AndroidBridge& AndroidBridge::Current() {
    auto& current = CurrentSlot();
    if (!current) current = std::make_shared<DesktopAndroidBridge>();
    return *current;
}

void AndroidBridge::SetCurrent(std::shared_ptr<AndroidBridge> bridge) {
    CurrentSlot() = std::move(bridge);
}

std::string FormatJavaArray(std::span<const int64_t> values) {
    return FormatArray(values);
}
std::string FormatJavaArray(std::span<const int> values) {
    return FormatArray(values);
}

}  // namespace engine
