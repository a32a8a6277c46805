// The cheer of posing: a target marker reached by its own body marker pops its badge, grows its glow
// and bursts its sparkles once per entry and goes back to rest on leaving or when its pose set goes
// away; the pose cheer chimes a step higher for every limb in place and, when the fourth is in place,
// pops its word, plays the confetti and the fanfare, then shrinks the word away.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/particles/particle_effect.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/posing/pose_cheer.h"
#include "game/posing/reach_cheer.h"
#include "game/posing/target_point.h"
#include "game/services/vibrator_manager.h"
#include "tests/game/posing/aids_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::kFrame;

// A limb number from 0 to 3 indexes this array and the fixture's vectors alike. The constructor
// names a target by its entry and the body marker by the same entry plus "Sphere", so limb 0 pairs
// LH with LHSphere.
constexpr std::array<const char*, 4> kLimbs{"LH", "RH", "LF", "RF"};
constexpr int kSparks = 12;
constexpr float kReachedScale = 1.2f;
constexpr float kShowTime = 1.0f;

// Targets stand 2 units apart along x, limb 3 at x = 6. With a target radius of 0.3 and a marker
// radius of 0.1, a marker in one target cannot touch the next.
Vector3 TargetPlace(int limb) {
    return {static_cast<float>(limb) * 2.0f, 0.0f, 0.0f};
}
// The rest place shares its target's x but lies 5 units off in z, so at load no marker overlaps a
// target.
Vector3 BodyRest(int limb) {
    return {static_cast<float>(limb) * 2.0f, 0.0f, 5.0f};
}

// The samples hold one constant level because the tests compare clip names and never the sound
// itself.
std::shared_ptr<const engine::AudioClip> Tone(std::string name) {
    return engine::AudioClip::FromFloat(std::move(name), 1, 1000, std::vector<float>(100, 0.25f));
}

// With no play on awake, no looping and a rate of zero, particles come from the burst alone, so
// the count tells how many times the effect was played.
engine::ParticleEffect& AddBurst(GameObject& object) {
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    effect.playOnAwake = false;
    effect.looping = false;
    effect.rateOverTime = 0.0f;
    // Room for 36 particles: a second burst shows as 24 and a wrong third one as 36, instead of
    // being cut off at the limit.
    effect.maxParticles = 3 * kSparks;
    effect.bursts = {engine::ParticleBurst{0.0f, kSparks}};
    effect.startLifetime = {2.0f, 2.0f};  // alive all through a test step: a second burst adds up
    effect.startSpeed = {0.0f, 0.0f};
    return effect;
}

class CheerTest : public testing::AidsFixture {
protected:
    CheerTest() {
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        silent = backend.get();
        scene.AddService<engine::AudioSystem>(scene, std::move(backend));

        GameObject& word = Object("PerfectWord");
        cheer = &word.AddComponent<PoseCheer>();
        cheer->voice = &Object("Voice").AddComponent<engine::AudioSource>();
        cheer->voice->SetPlayOnAwake(false);
        cheer->chimes = {Tone("Chime1"), Tone("Chime2"), Tone("Chime3"), Tone("Chime4")};
        cheer->fanfare = Tone("Fanfare");
        cheer->showTime = kShowTime;
        confetti = &AddBurst(Object("Confetti"));
        cheer->confetti = {confetti};

        group = &Object("PoseSet1");
        for (int limb = 0; limb < 4; ++limb) {
            GameObject& target =
                Object(kLimbs[static_cast<size_t>(limb)], TargetPlace(limb), &group->transform());
            auto& volume = target.AddComponent<engine::SphereCollider>();
            volume.SetRadius(0.3f);
            volume.SetIsTrigger(true);
            target.AddComponent<TargetPoint>();
            auto& reach = target.AddComponent<ReachCheer>();
            reach.reachedScale = kReachedScale;
            for (const char* part : {"Face", "Rim"})
                reach.badge.emplace_back(&Object(part, TargetPlace(limb), &target.transform()));
            reach.glow = &Object("Glow", TargetPlace(limb), &target.transform());
            reach.sparkles = &AddBurst(Object("Sparkles", TargetPlace(limb), &target.transform()));
            reach.cheer = cheer;
            reaches.push_back(&reach);

            GameObject& body =
                Object(std::string(kLimbs[static_cast<size_t>(limb)]) + "Sphere", BodyRest(limb));
            body.AddComponent<engine::MeshRenderer>();
            body.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
            body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
            bodies.push_back(&body);
        }
    }

    // Sets the marker down in one jump, then runs two frames so that the trigger's enter or exit
    // has been handled before the caller checks anything. Those frames count towards the running
    // tweens.
    void MoveTo(int limb, const Vector3& at) {
        bodies[static_cast<size_t>(limb)]->transform().SetPosition(at);
        Run(2 * kFrame);
    }
    // The marker's centre ends 0.05 from the target's, well within the 0.3 radius, so the overlap
    // does not hang on rounding.
    void Reach(int limb) { MoveTo(limb, TargetPlace(limb) + Vector3(0.05f, 0.0f, 0.0f)); }
    void Leave(int limb) { MoveTo(limb, BodyRest(limb)); }

    // Reads the first badge part and the x axis only; a test that cares about the other part looks
    // at badge[1] itself.
    [[nodiscard]] float BadgeScale(int limb) const {
        return reaches[static_cast<size_t>(limb)]->badge[0]->transform().localScale().x;
    }
    [[nodiscard]] float GlowScale(int limb) const {
        return reaches[static_cast<size_t>(limb)]->glow->transform().localScale().x;
    }
    // Counts particles alive now, not all ever emitted. It can stand for bursts only while less
    // than the 2 s lifetime has passed since the first one.
    [[nodiscard]] int Sparks(int limb) const {
        return reaches[static_cast<size_t>(limb)]->sparkles->particleCount();
    }
    // The cheer component sits on the word object itself, so its own transform is the one that
    // pops and shrinks.
    [[nodiscard]] float WordScale() const { return cheer->transform().localScale().x; }
    /// The sounds played so far, in order.
    [[nodiscard]] std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& play : silent->plays()) names.push_back(play.clip);
        return names;
    }

    // These are plain observers: the scene and its services own what they point to, so a test that
    // destroys an object must not use its pointer again.
    engine::SilentAudioBackend* silent = nullptr;
    PoseCheer* cheer = nullptr;
    engine::ParticleEffect* confetti = nullptr;
    GameObject* group = nullptr;
    std::vector<ReachCheer*> reaches;
    std::vector<GameObject*> bodies;
};

// --- one target ---

TEST_F(CheerTest, AReachPopsTheBadgeAndBurstsOnceAndLeavingPutsItBackAtRest) {
    scene.Load();
    Run(kFrame);
    EXPECT_FLOAT_EQ(GlowScale(0), 0.0f) << "the glow rests unseen";
    Reach(0);
    // Long enough to catch the pop above 1.2 and short enough that it has not settled yet; the 0.3
    // s that follow let it come to rest at exactly 1.2.
    Run(0.06f);
    EXPECT_GT(BadgeScale(0), kReachedScale) << "popping past its reached size";
    Run(0.3f);
    EXPECT_FLOAT_EQ(BadgeScale(0), kReachedScale);
    EXPECT_FLOAT_EQ(reaches[0]->badge[1]->transform().localScale().x, kReachedScale) << "every part";
    EXPECT_FLOAT_EQ(GlowScale(0), 1.0f);
    EXPECT_EQ(Sparks(0), kSparks);
    EXPECT_TRUE(reaches[0]->reached());

    // Moving about inside is no new reach: no second burst, no second chime.
    MoveTo(0, TargetPlace(0) - Vector3(0.05f, 0.0f, 0.0f));
    Run(0.5f);
    EXPECT_EQ(Sparks(0), kSparks);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Chime1"});

    Leave(0);
    Run(0.3f);
    EXPECT_FLOAT_EQ(BadgeScale(0), 1.0f);
    EXPECT_FLOAT_EQ(GlowScale(0), 0.0f);
    EXPECT_FALSE(reaches[0]->reached());
    EXPECT_EQ(cheer->posedCount(), 0);

    Reach(0);  // a new entry cheers again
    // The first 12 sparks are still alive, as only about 1.2 s of their 2 s have passed, so the
    // second burst brings the count to 24.
    EXPECT_EQ(Sparks(0), 2 * kSparks);
    // Leaving took the posed count back to 0, so the new entry is again the first limb and gets
    // the first chime.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Chime1", "Chime1"}));
}

TEST_F(CheerTest, AnotherLimbsMarkerChangesNothing) {
    scene.Load();
    Run(kFrame);
    // The marker really overlaps target 0, so what keeps the target at rest is whose marker it is,
    // not a missed contact.
    MoveTo(1, TargetPlace(0));  // the right hand's marker in the left hand's target
    Run(0.3f);
    EXPECT_FLOAT_EQ(BadgeScale(0), 1.0f);
    EXPECT_FLOAT_EQ(GlowScale(0), 0.0f);
    EXPECT_EQ(Sparks(0), 0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(cheer->posedCount(), 0);
}

// --- the whole pose ---

TEST_F(CheerTest, ChimesClimbAndTheFourthLimbCheersOnceUntilALimbComesBack) {
    scene.Load();
    Run(kFrame);
    for (int limb = 0; limb < 3; ++limb) Reach(limb);
    EXPECT_FLOAT_EQ(WordScale(), 0.0f) << "three limbs are no pose yet";
    EXPECT_EQ(confetti->particleCount(), 0);
    Reach(3);
    // The comparison covers order as well as content: the fourth chime sounds before the fanfare,
    // and nothing else is played in between.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Chime1", "Chime2", "Chime3", "Chime4", "Fanfare"}));
    EXPECT_EQ(confetti->particleCount(), kSparks);
    Run(0.1f);
    EXPECT_GT(WordScale(), 0.5f) << "the word pops in";
    Run(0.5f);
    EXPECT_FLOAT_EQ(WordScale(), 1.0f);
    // Together with the 0.6 s already run this makes 2 s since the fourth reach, enough for the
    // pop, the 1 s show time and the shrinking.
    Run(kShowTime + 0.4f);
    EXPECT_FLOAT_EQ(WordScale(), 0.0f) << "and goes after a while, the pose still held";
    EXPECT_EQ(Sounds().size(), 5u) << "holding the pose cheers no more";

    // One limb out and back in: the pose is complete again.
    Leave(2);
    // The count falls to 3 rather than 0, so the returning limb is the fourth once more: it plays
    // Chime4 and sets off the fanfare again.
    EXPECT_EQ(cheer->posedCount(), 3);
    Reach(2);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Chime1", "Chime2", "Chime3", "Chime4", "Fanfare", "Chime4",
                                                  "Fanfare"}));
    Run(0.4f);
    EXPECT_FLOAT_EQ(WordScale(), 1.0f);
}

TEST_F(CheerTest, HidingThePoseSetPutsItsTargetsAtRestAndTheCountStartsOver) {
    scene.Load();
    Run(kFrame);
    for (int limb = 0; limb < 3; ++limb) Reach(limb);
    ASSERT_EQ(cheer->posedCount(), 3);
    // No frame runs between this call and the checks below, so the targets must go to rest while
    // they are being switched off, not in a later update.
    group->SetActive(false);  // Done: the group goes without exits
    for (int limb = 0; limb < 3; ++limb) {
        EXPECT_FLOAT_EQ(BadgeScale(limb), 1.0f) << kLimbs[static_cast<size_t>(limb)];
        EXPECT_FLOAT_EQ(GlowScale(limb), 0.0f) << kLimbs[static_cast<size_t>(limb)];
        EXPECT_EQ(Sparks(limb), 0) << "the sparks go with their marker";
    }
    EXPECT_EQ(cheer->posedCount(), 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(BadgeScale(0), 1.0f) << "no tween goes on behind the hidden group";

    // The next level: the markers are shrunk away between levels, then come in again one by one.
    for (int limb = 0; limb < 4; ++limb) Leave(limb);
    // The markers were moved clear first; one left inside would meet its target as soon as the
    // group shows and spoil the count.
    group->SetActive(true);
    Run(kFrame);
    // Limb 3 goes first on purpose: it gets Chime1, which shows that the chime follows the number
    // of limbs in place and not the limb's index.
    Reach(3);
    EXPECT_EQ(cheer->posedCount(), 1);
    EXPECT_EQ(Sounds().back(), "Chime1") << "the count started over";
}

TEST_F(CheerTest, DestroyedPartsAndCheerLeaveNothingRunning) {
    scene.Load();
    Run(kFrame);
    Reach(0);
    // Limb 0's pop is still running, so its tween loses its object half-way. Its first badge part
    // is gone from here on, which is why the later checks use limb 1.
    scene.Destroy(*reaches[0]->badge[0]);  // mid-pop
    // This also destroys the PoseCheer, so WordScale and posedCount must not be called after it.
    scene.Destroy(cheer->gameObject());
    Run(kFrame);
    Reach(1);  // its cheer is gone: the target still pops on its own
    Run(0.4f);
    EXPECT_FLOAT_EQ(BadgeScale(1), kReachedScale);
    scene.Destroy(*group);
    // Gives the destruction a frame to take effect before the tweens are counted.
    Run(kFrame);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace game
