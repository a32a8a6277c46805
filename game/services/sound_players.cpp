/*
 * Plays music and effects from clip lists, each through the audio source on the player's own
 * object. The static calls go to the class's Instance; the member calls look up the clip first,
 * and without a clip or a source they leave the current sound alone.
 */
#include <cstddef>

#include "engine/core/log.h"
#include "game/services/bgm_manager.h"
#include "game/services/sfx_manager.h"

namespace game {

namespace {
// The clip at `index`, or null when the index is outside the list.
std::shared_ptr<const engine::AudioClip> ClipAt(
    const std::vector<std::shared_ptr<const engine::AudioClip>>& list, int index) {
    // The sign is tested before the cast, since -1 as size_t would be huge. With 3 clips, 0 to 2
    // pass.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)];
}
}  // namespace

void BGMManager::Awake() {
    // Must come first: it fetches the audiosource used below.
    SoundManagerBase::Awake();
    type = AudioType::BGM;
    if (audiosource) {
        audiosource->SetPlayOnAwake(true);
        audiosource->SetLoop(true);
    }
    PlayBgm(0);
}

void BGMManager::PlayBgm(int index) {
    const auto clip = ClipAt(bgm_clip_list, index);
    if (!clip || !audiosource) return;
    audiosource->SetClip(clip);
    audiosource->Play();
    engine::Log::Info("AudioManager:PlayBgm{}", clip->name());
}

void BGMManager::PlayBgmClip(int index) {
    if (BGMManager* player = Instance()) player->PlayBgm(index);
}

void SFXManager::Awake() {
    SoundManagerBase::Awake();
    type = AudioType::SFX;
    if (audiosource) {
        audiosource->SetPlayOnAwake(false);
        audiosource->SetLoop(false);
    }
}

void SFXManager::PlayClip(int index) {
    const auto clip = ClipAt(clip_list, index);
    if (!clip || !audiosource) return;
    audiosource->PlayOneShot(clip);
    engine::Log::Info("AudioManager:PlaySFX{}", clip->name());
}

void SFXManager::Play(int index) {
    if (SFXManager* player = Instance()) player->PlayClip(index);
}

}  // namespace game
