#pragma once
// AudioManager: the sound switch and the class-level way to play sounds. The switch lives in the
// scene's state (a GameState part), reached by class-level operations; the manager in the scene loads it from
// the stored "SoundOn" when it is created (only 1 reads as on) and stores it at every change. Switching sets
// the volume of both players' sources to 1 or 0: the music goes on playing, silently. Until a manager has
// been created the switch reads as off (and outside a game scene the operations do nothing).
#include <functional>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "game/core/game_component.h"
#include "game/services/bgm_manager.h"
#include "game/services/sfx_manager.h"

namespace game {

class AudioManager : public GameComponent {
public:
    AudioManager();
    // Set by the scene.
    engine::Ref<SFXManager> sfxManager;
    engine::Ref<BGMManager> bgmManager;

    /// The switch.
    [[nodiscard]] static bool SoundOn();
    /// Sets the switch: stored as 1 or 0, both volumes 1.0 or 0.0, every bound callback told.
    static void SetSoundOn(bool value);
    static void Switch();
    /// Forward to the players of the Instance.
    static void PlaySFX(int index);
    static void PlayBgm(int index);
    /// Adds `callback` to those told of the switch, then tells all of them the current state; told
    /// until the returned connection ends.
    [[nodiscard]] static engine::Connection BindEvent(std::function<void(bool)> callback);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct State;
    /// The current game scene's, or null.
    static State* state();
    static void SetSoundOn(State& state, bool value);
};

}  // namespace game
