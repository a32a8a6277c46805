/*
 * Holds the vibration switch in one class-level state that static calls read and change, while the
 * component in the scene lends it the settings store and the clock. Changes of the switch go
 * through SetVibratorEnable, which updates the state, stores it and then tells the listeners.
 * Trigger reads the switch at the moment of each call.
 */
#include "game/services/vibrator_manager.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/device_info.h"
#include "engine/store/settings_service.h"
#include "game/core/pref_keys.h"
#include "game/services/android_taptic.h"
#include "game/services/haptic_types.h"

namespace game {

struct VibratorManager::State {
    CallBack<bool> _onSwitch;
    bool _vibratorEnable = false;
    float _lastTriggerTime = 0.0f;
    // The manager whose scene holds the store and the clock; null before one is created.
    const VibratorManager* owner = nullptr;
    engine::Scene* scene = nullptr;
};

// Built on first use, so static calls work before a manager exists.
VibratorManager::State& VibratorManager::state() {
    static State state;
    return state;
}

void VibratorManager::ResetForTests() {
    state() = State{};
}

void VibratorManager::Awake() {
    State& s = state();
    s.owner = this;
    s.scene = &scene();
    // The scene must already be set, or the setter would skip the write. Listeners bound earlier
    // hear the loaded value.
    SetVibratorEnable(ReadFlag(engine::Settings::Of(scene()), PrefKeys::VibratorEnable));
}

void VibratorManager::OnDestroy() {
    State& s = state();
    // If a later manager has taken over, destroying the older one must not cut off its scene.
    if (s.owner != this) return;
    s.owner = nullptr;
    s.scene = nullptr;
}

void VibratorManager::SetVibratorEnable(bool value) {
    State& s = state();
    s._vibratorEnable = value;
    if (s.scene) WriteFlag(engine::Settings::Of(*s.scene), PrefKeys::VibratorEnable, value);
    const CallBack<bool> callbacks = s._onSwitch;  // a callback may bind or unbind others
    callbacks(value);
}

bool VibratorManager::vibratorEnable() {
    return state()._vibratorEnable;
}

void VibratorManager::Switch() {
    SetVibratorEnable(!state()._vibratorEnable);
}

void VibratorManager::BindEvent(const CallBack<bool>& callback) {
    State& s = state();
    s._onSwitch = CallBack<bool>::Combine(s._onSwitch, callback);
    const CallBack<bool> callbacks = s._onSwitch;
    callbacks(s._vibratorEnable);
}

void VibratorManager::UnbindEvent(const CallBack<bool>& callback) {
    State& s = state();
    s._onSwitch = CallBack<bool>::Remove(s._onSwitch, callback);
}

bool VibratorManager::IsiPadOriPod() {
    const std::string& model = engine::DeviceInfo::deviceModel();
    // Case matters: "iPad" matches, "ipad" does not.
    return model.find("Pad") != std::string::npos || model.find("Pod") != std::string::npos;
}

void VibratorManager::Trigger(int level) {
    try {
        if (state()._vibratorEnable) {
            AndroidTaptic::Haptic(static_cast<HapticTypes>(level));
            // Reached only if Haptic returned; an exception logs its message instead.
            engine::Log::Info("[VibratorManager]:Trigger{}", level);
        } else {
            engine::Log::Info("[VibratorManager]:VibratorEnable==False");
        }
    } catch (const std::exception& error) {
        engine::Log::Info(error.what());
    } catch (...) {
        engine::Log::Info("[VibratorManager]:Trigger failed with an unknown error");
    }
}

void VibratorManager::UpdateTrigger(int level, float interval) {
    State& s = state();
    const float now = s.scene ? static_cast<float>(s.scene->time().time()) : 0.0f;
    // With interval 0.5 and the last time 2.0, a call at 2.3 is dropped and one at 2.5 passes. The
    // time is recorded even when the switch is off.
    if (now - s._lastTriggerTime >= interval) {
        Trigger(level);
        s._lastTriggerTime = now;
    }
}

}  // namespace game
