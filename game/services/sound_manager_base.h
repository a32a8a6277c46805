#pragma once
// SoundManagerBase<T>: a sound player of which the game has one of each kind (T is the player's own
// class). When created it takes the audio source on its own object and becomes T's Instance, unless
// an earlier player of its class already is; it stops being the Instance when destroyed. The Instance
// is the scene's (a GameState part): a new game scene starts without one.
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "game/core/game_component.h"
#include "game/core/game_state.h"
#include "game/services/audio_type.h"

namespace game {

template <typename T>
class SoundManagerBase : public GameComponent {
public:
    AudioType type = AudioType::BGM;
    /// The player's audio source: the one on its object, from its creation step on.
    engine::Ref<engine::AudioSource> audiosource;

    /// The first created player of this class in the current game scene, or null.
    [[nodiscard]] static T* Instance() {
        GameState* game = GameState::Current();
        return game ? game->Get<Slot>().instance : nullptr;
    }

protected:
    SoundManagerBase() { DeclareReference(&SoundManagerBase::audiosource); }
    SoundManagerBase(const SoundManagerBase&) = default;

    void Awake() override {
        // The game has one scene and never loads another, so the player outlives nothing.
        audiosource = GetComponent<engine::AudioSource>();
        GameState& game = GameState::Of(scene());
        T*& instance = game.Get<Slot>().instance;
        if (instance == nullptr) instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        GameState& game = GameState::Of(scene());
        T*& instance = game.Get<Slot>().instance;
        if (instance == this) instance = nullptr;
    }

private:
    struct Slot {
        T* instance = nullptr;
    };
};

}  // namespace game
