#pragma once
// BGMManager: the music player. When created it loops its source and starts music clip 0; music plays
// from then until the game ends (the sound switch only sets its volume).
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/services/sound_manager_base.h"

namespace game {

class BGMManager : public SoundManagerBase<BGMManager> {
public:
    /// The music; set by the scene.
    std::vector<std::shared_ptr<const engine::AudioClip>> bgm_clip_list;

    /// Plays music clip `index` on the player's source ("AudioManager:PlayBgm" and the clip's name);
    /// an index outside the list does nothing.
    void PlayBgm(int index);
    /// PlayBgm on the Instance, when there is one.
    static void PlayBgmClip(int index);

protected:
    void Awake() override;
};

}  // namespace game
