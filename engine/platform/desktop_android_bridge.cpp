#include "engine/platform/desktop_android_bridge.h"

#include <algorithm>
#include <limits>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef __EMSCRIPTEN__
// The phone's own motor, where the browser has one (Chrome on Android; not Safari).
EM_JS(void, posedrop_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
#endif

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
#ifdef __EMSCRIPTEN__
    // The browser's vibration has no strength: a buzz is its length alone.
    posedrop_vibrate(static_cast<int>(std::min<uint32_t>(milliseconds, 10'000)));
#else
    rumble_.Rumble(RumbleStrength(buzz), milliseconds);
#endif
}

}  // namespace engine
