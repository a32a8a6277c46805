#pragma once
// The vibration switch and the one way the game asks for a vibration: `VibratorManager::Trigger(1)`.
// The state is the scene's (a GameState part) and the operations class-level, so any component calls
// them without a reference; the component in the scene
// loads the switch from the stored "VibratorEnable" when it is created (only 1 reads as on) and writes
// it straight back, so the key exists after the first run. Until a manager has been created the
// switch reads as off and a trigger only writes its disabled log line. Trigger never fails towards its
// caller: every error is caught and its message logged. Outside a game scene the switch reads as off
// and the operations do nothing more than a trigger's disabled line.
#include <functional>

#include "engine/core/signal.h"
#include "game/core/game_component.h"

namespace engine {
class Scene;
}

namespace game {

class VibratorManager : public GameComponent {
public:
    /// A vibration of kind `level` (a HapticTypes value; the game passes 1, a light 20 ms buzz) when the
    /// switch is on, then the log line "[VibratorManager]:Trigger<level>"; with the switch off, only
    /// "[VibratorManager]:VibratorEnable==False".
    static void Trigger(int level);
    /// Trigger, unless less than `interval` seconds of game time passed since the last one it let by.
    static void UpdateTrigger(int level, float interval);
    /// Turns the switch over (stored, and every bound callback told).
    static void Switch();
    /// Adds `callback` to those told of the switch, then tells all of them the current state; told
    /// until the returned connection ends.
    [[nodiscard]] static engine::Connection BindEvent(std::function<void(bool)> callback);
    /// True when the device model contains "Pad" or "Pod".
    [[nodiscard]] static bool IsiPadOriPod();
    /// The switch.
    [[nodiscard]] static bool vibratorEnable();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct State;
    /// The private property over _vibratorEnable: stores the switch and tells every callback.
    static void SetVibratorEnable(State& state, bool value);
    /// The current game scene's, or null.
    static State* state();
};

}  // namespace game
