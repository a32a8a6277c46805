#pragma once
// LevelFeedback: what a level shows and plays for the player's actions, beside the rules: a sound for
// START, DONE, the drop, the landing, each catch, each coin, each payout, each purchase and the offline
// claim; a "+1" that pops up over every prop the limbs catch, with a tick; the running count of the
// catch on screen from the drop until the box opens; while the box is open, a results card with the
// props the box counted this level and the coins they brought; and a pop of the wallet's coin at each
// payout, as the box's count-up of the money label starts.
//
// It only watches: the level's events (the start's OpenCameraTrigger, the done button's
// HideBodySpheres, the drop's StopCountTimer, the next start panel), the prop holder's children, the
// elevator's height, the box's counters and the stored money, and the clicks the scene routes to
// Purchased and Claimed. No timing, event or stored value of the game depends on it. The sounds go
// through `voice`, the effects player's source, so the sound switch mutes them; headless runs make no
// samples (the clips are deferred).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/core/game_component.h"

namespace game {

class Box;

class LevelFeedback : public GameComponent {
public:
    LevelFeedback();

    /// The sounds, each may be null (silent).
    struct Sounds {
        std::shared_ptr<const engine::AudioClip> start, done, drop, landing, caught, coin, payout, purchase,
            claim;
    };

    // Set by the scene.
    engine::Ref<engine::AudioSource> voice;
    Sounds sounds;
    engine::Ref<engine::Transform> propParent;
    engine::Ref<engine::Transform> elevator;
    /// The elevator's local z at the bottom of the drop.
    float elevatorBottom = -1.1f;
    engine::Ref<Box> box;
    /// The wallet's coin, which pops as a payout's count-up starts.
    engine::Ref<engine::Transform> wallet;
    /// "+1" labels on the canvas, used in turn (inactive at rest).
    std::vector<engine::Ref<engine::GameObject>> pops;
    /// Screen pixels a pop rises, and its seconds.
    float popRise = 70.0f;
    float popTime = 0.7f;
    /// The running count: its holder (inactive at rest) and its label.
    engine::Ref<engine::GameObject> counter;
    engine::Ref<engine::Text> counterText;
    /// The results card: its holder (inactive at rest) and its two lines.
    engine::Ref<engine::GameObject> results;
    engine::Ref<engine::Text> resultsCaught;
    engine::Ref<engine::Text> resultsCoins;

    /// An upgrade was bought; the offline earnings were claimed.
    void Purchased();
    void Claimed();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Play(const std::shared_ptr<const engine::AudioClip>& clip);
    void OnStart();
    void OnDone();
    void OnDrop();
    void OnStartPanel();
    void Pop(const engine::Vector3& world);
    void ShowCount(int count);
    void ShowResults();

    int held_ = 0;           // props under the prop holder at the last look
    int caught_ = 0;         // caught since the drop
    bool counting_ = false;  // from the drop until the box opens
    bool wasDown_ = false;   // the elevator at the bottom at the last look
    bool boxOpen_ = false;
    int32_t boxCounted_ = 0;  // the box's count when it opened, and at the last look
    int32_t boxSeen_ = 0;
    int32_t moneyBefore_ = 0;  // the stored money at the drop
    size_t nextPop_ = 0;
};

}  // namespace game
