/*
 * Carries each recorded buzz to the controller: the base class calls OnBuzz after noting it, and
 * the rumble option decides whether it is played.
 */
#include "engine/platform/desktop_android_bridge.h"

#include <algorithm>
#include <limits>

namespace engine {

DesktopAndroidBridge::DesktopAndroidBridge() : DesktopAndroidBridge(Options{}) {}

DesktopAndroidBridge::DesktopAndroidBridge(Options options) : options_(options) {
    SetLogCalls(options_.logCalls);
    KeepLatestCalls(kKeptCalls);
}

float DesktopAndroidBridge::RumbleStrength(const Buzz& buzz) {
    if (buzz.amplitude == Buzz::DefaultAmplitude) return 1.0f;
    // Amplitude 51 gives 0.2; other negatives clamp to 0, so the default must be tested first.
    return static_cast<float>(std::clamp(buzz.amplitude, 0, 255)) / 255.0f;
}

void DesktopAndroidBridge::OnBuzz(const Buzz& buzz) {
    if (!options_.rumble) return;
    const auto milliseconds = static_cast<uint32_t>(
        std::clamp<int64_t>(buzz.milliseconds, 0, std::numeric_limits<uint32_t>::max()));
    rumble_.Rumble(RumbleStrength(buzz), milliseconds);
}

}  // namespace engine
