#pragma once
// SFXManager: the sound-effect player. Effects play once, over whatever is playing.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/services/sound_manager_base.h"

namespace game {

class SFXManager : public SoundManagerBase<SFXManager> {
public:
    /// The effects, the button click at 0; set by the scene.
    std::vector<std::shared_ptr<const engine::AudioClip>> clip_list;

    /// Plays effect `index` once ("AudioManager:PlaySFX" and the clip's name); an index outside the
    /// list does nothing.
    void PlayClip(int index);
    /// PlayClip on the Instance, when there is one.
    static void Play(int index);

protected:
    void Awake() override;
};

}  // namespace game
