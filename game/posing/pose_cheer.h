#pragma once
// PoseCheer: the cheer of a pose coming together, on the word that pops over the pose card. The target
// markers of the shown pose set (ReachCheer) tell it when their limb reaches its target and when it
// leaves it again (or the marker goes away):
//
// - each reach plays a chime through `voice`, one step higher for every limb then in place;
// - the reach that puts the fourth limb in place pops the word in (to 1.25, settling at 1), plays the
//   `confetti` (one effect a colour) and the fanfare; `showTime` seconds later the word shrinks away. A limb
//   that leaves and comes back completes the pose, and cheers, again; a reach told twice counts once.
//
// The word rests at scale 0 from its creation. `voice` is the effects player's source, so the sound
// switch's volume applies; without one the cheer is silent. The cheer adds to posing and changes
// nothing of it: no event, no stored value, no timing of another step depends on it.
#include <bitset>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/particles/particle_effect.h"
#include "game/core/game_component.h"

namespace game {

class PoseCheer : public GameComponent {
public:
    PoseCheer();

    /// Set by the scene. `chimes`[n - 1] plays for a reach that leaves n limbs in place (the last entry
    /// for more); empty: no chime.
    std::vector<engine::Ref<engine::ParticleEffect>> confetti;
    engine::Ref<engine::AudioSource> voice;
    std::vector<std::shared_ptr<const engine::AudioClip>> chimes;
    std::shared_ptr<const engine::AudioClip> fanfare;
    float showTime = 1.6f;

    /// Limb `limb` (0 left hand … 3 right foot) is now in its target (`inside`) or not; other limbs are
    /// ignored.
    void Reached(int limb, bool inside);
    /// Limbs in place now.
    [[nodiscard]] int posedCount() const { return static_cast<int>(posed_.count()); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Play(const std::shared_ptr<const engine::AudioClip>& clip);
    void Cheer();

    std::bitset<4> posed_;
};

}  // namespace game
