/*
 * Keeps the vibration switch in the current game scene's state and turns requests into
 * AndroidTaptic calls. Awake and Switch both go through SetVibratorEnable, which sets the flag,
 * stores it and then tells the listeners. Trigger asks vibratorEnable before each buzz, and
 * UpdateTrigger adds a minimum gap measured on the scene's clock.
 */
#include "game/services/vibrator_manager.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/device_info.h"
#include "engine/store/settings_service.h"
#include "game/core/game_state.h"
#include "game/core/pref_keys.h"
#include "game/services/android_taptic.h"
#include "game/services/haptic_types.h"

namespace game {

struct VibratorManager::State {
    engine::Signal<bool> _onSwitch;
    bool _vibratorEnable = false;
    float _lastTriggerTime = 0.0f;
    // The manager whose scene holds the store and the clock; null before one is created.
    const VibratorManager* owner = nullptr;
    // Set and cleared together with owner. While it is null, a changed switch is not stored and
    // UpdateTrigger takes the time as 0.
    engine::Scene* scene = nullptr;
};

VibratorManager::State* VibratorManager::state() {
    GameState* game = GameState::Current();
    return game ? &game->Get<State>() : nullptr;
}

void VibratorManager::Awake() {
    State& s = GameState::Of(scene()).Get<State>();
    s.owner = this;
    s.scene = &scene();
    SetVibratorEnable(s, ReadFlag(engine::Settings::Of(scene()), PrefKeys::VibratorEnable));
}

void VibratorManager::OnDestroy() {
    State& s = GameState::Of(scene()).Get<State>();
    // A later manager takes the state over in its Awake, so an earlier one must not clear the
    // newer one's pointers.
    if (s.owner != this) return;
    s.owner = nullptr;
    s.scene = nullptr;
}

void VibratorManager::SetVibratorEnable(State& s, bool value) {
    s._vibratorEnable = value;
    if (s.scene) WriteFlag(engine::Settings::Of(*s.scene), PrefKeys::VibratorEnable, value);
    // Told last, so a listener that reads vibratorEnable() already sees the new value.
    s._onSwitch.Emit(value);
}

bool VibratorManager::vibratorEnable() {
    const State* s = state();
    return s != nullptr && s->_vibratorEnable;
}

void VibratorManager::Switch() {
    if (State* s = state()) SetVibratorEnable(*s, !s->_vibratorEnable);
}

engine::Connection VibratorManager::BindEvent(std::function<void(bool)> callback) {
    State* s = state();
    if (s == nullptr) return {};
    engine::Connection connection = s->_onSwitch.Connect(std::move(callback));
    s->_onSwitch.Emit(s->_vibratorEnable);
    return connection;
}

bool VibratorManager::IsiPadOriPod() {
    const std::string& model = engine::DeviceInfo::deviceModel();
    return model.find("Pad") != std::string::npos || model.find("Pod") != std::string::npos;
}

void VibratorManager::Trigger(int level) {
    try {
        if (vibratorEnable()) {
            AndroidTaptic::Haptic(static_cast<HapticTypes>(level));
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
    State* s = state();
    if (s == nullptr) {  // no scene: the clock stands at 0, as does the last trigger
        if (interval <= 0.0f) Trigger(level);
        return;
    }
    const float now = s->scene ? static_cast<float>(s->scene->time().time()) : 0.0f;
    // With an interval of 0.5 and the last trigger at 2.0, a call at 2.3 is dropped and one at 2.5
    // passes. The time is recorded even when the switch is off, because Trigger reports nothing
    // back.
    if (now - s->_lastTriggerTime >= interval) {
        Trigger(level);
        s->_lastTriggerTime = now;
    }
}

}  // namespace game
