// The component in a scene: playing on enable, Play/Stop/replay, copies from a template, time scale,
// deactivation, and what it hands the renderer.
#include "engine/particles/particle_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_world.h"

namespace engine {
namespace {

// Seconds per scene frame, so frame counts read as tenths of a second: Frames(10) is one second.
constexpr float kFrame = 0.1f;

// A burst of 8 long-lived particles at the start of a 1 s cycle, rising and spreading.
void Sparkle(ParticleEffect& fx) {
    // With no rate the burst is the only source, so a count of 8 means one cycle start and 16
    // means two.
    fx.rateOverTime = 0.0f;
    fx.bursts = {{0.0f, 8}};
    // Equal ends make the lifetime a fixed 3 s, or 30 frames, so particles die only in tests that
    // run that long or shorten it.
    fx.startLifetime = {3.0f, 3.0f};
    // A real range, so particles differ in speed and two effects can be told apart by their
    // velocities.
    fx.startSpeed = {1.0f, 2.0f};
    fx.coneAngle = 60.0f;
}

struct ParticleScene : ::testing::Test {
    Scene scene;
    // Must stay below `scene`, because members are initialised in the order they are declared and
    // this one is looked up from the scene.
    ParticleSystem& system = ParticleSystem::Of(scene);

    // The tests call this before Load(), so the settings are in place by the time the effect is
    // first enabled and may start to play.
    ParticleEffect& AddEffect(const char* name, bool playOnAwake, Transform* parent = nullptr) {
        GameObject& object = scene.CreateObject(name, parent);
        auto& fx = object.AddComponent<ParticleEffect>();
        Sparkle(fx);
        fx.playOnAwake = playOnAwake;
        return fx;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    // Looks for the address of this effect's own set, so another effect's set with equal content
    // does not count.
    [[nodiscard]] bool Listed(const ParticleEffect& fx) {
        const auto& sets = RenderWorld::Of(scene).billboardSets();
        return std::find(sets.begin(), sets.end(), &fx.billboards()) != sets.end();
    }
};

TEST_F(ParticleScene, PlaysOnAwakeOrWaitsForPlay) {
    ParticleEffect& eager = AddEffect("Eager", true);
    ParticleEffect& idle = AddEffect("Idle", false);
    scene.Load();
    // Playing begins with the load itself, before any frame has run. The particles are looked for
    // only after the first frame.
    EXPECT_TRUE(eager.isPlaying());
    EXPECT_FALSE(idle.isPlaying());
    Frames(1);
    EXPECT_EQ(eager.particleCount(), 8);
    EXPECT_EQ(idle.particleCount(), 0);
    EXPECT_EQ(eager.billboards().billboards.size(), 8u);
    EXPECT_TRUE(Listed(eager));
    EXPECT_EQ(system.particleCount(), 8);
}

TEST_F(ParticleScene, StopEndsTheEmissionAndPlayStartsACycleAgain) {
    ParticleEffect& fx = AddEffect("Fx", false);
    fx.looping = true;
    // A cycle of five frames: left running, the effect would burst again at 0.5 s and at 1 s.
    fx.duration = 0.5f;
    scene.Load();
    fx.Play();
    Frames(1);
    EXPECT_EQ(fx.particleCount(), 8);
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    Frames(10);  // two more cycles would have burst twice
    EXPECT_EQ(fx.particleCount(), 8);
    // 1 + 10 + 20 frames make 3.1 s, just past the 3 s lifetime of the burst.
    Frames(20);  // the stopped effect's particles live out
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_TRUE(fx.billboards().billboards.empty());

    fx.Play();
    EXPECT_TRUE(fx.isPlaying());
    Frames(1);
    EXPECT_EQ(fx.particleCount(), 8);
    // This brings the cycle to 0.3 s, short of the next burst at 0.5 s, so the second 8 particles
    // can come only from the restart. The first 8 are kept by it.
    Frames(2);
    fx.Play();  // again while playing: the cycle starts over, with its burst
    Frames(1);
    EXPECT_EQ(fx.particleCount(), 16);
    // Clear() removes the particles and leaves the effect playing, the reverse of Stop().
    fx.Clear();
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_TRUE(fx.isPlaying());
}

TEST_F(ParticleScene, ANonLoopingEffectStopsPlayingWhenItsLastParticleDies) {
    ParticleEffect& fx = AddEffect("Fx", true);
    // 0.45 s falls between the fourth and fifth frame, so rounding in the summed steps cannot
    // decide which frame the particles die in.
    fx.startLifetime = {0.45f, 0.45f};
    scene.Load();
    Frames(4);
    EXPECT_TRUE(fx.isPlaying());
    Frames(1);
    EXPECT_EQ(fx.particleCount(), 0);
    Frames(6);  // past the 1 s cycle
    EXPECT_FALSE(fx.isPlaying());
}

// The wallet's way: an inactive template, copies spawned under a parent, each with its own particles.
TEST_F(ParticleScene, CopiesOfATemplatePlayOnTheirOwn) {
    ParticleEffect& original = AddEffect("PriceFx", true);
    // Made inactive before the load, so playOnAwake has no chance to start it.
    original.gameObject().SetActive(false);
    GameObject& parent = scene.CreateObject("FxPos");
    scene.Load();
    Frames(1);
    EXPECT_EQ(original.particleCount(), 0);  // a template never plays

    auto* a = scene.Instantiate(original.gameObject(), &parent.transform()).GetComponent<ParticleEffect>();
    // A copy of an inactive object is inactive too, and is switched on here. The copy `b` below
    // comes from an active object and plays at once.
    a->gameObject().SetActive(true);
    // Gives `a` living particles before it is copied, so that the zero count of `b` means
    // something.
    Frames(2);
    auto* b = scene.Instantiate(a->gameObject(), &parent.transform()).GetComponent<ParticleEffect>();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(b->particleCount(), 0);  // the settings were copied, the particles were not
    EXPECT_EQ(b->bursts.size(), 1u);
    Frames(1);
    EXPECT_EQ(a->particleCount(), 8);
    EXPECT_EQ(b->particleCount(), 8);
    // Their own random sequences: the same settings, other particles.
    EXPECT_NE(a->emitter().particles()[0].velocity, b->emitter().particles()[0].velocity);

    a->Stop();
    a->Clear();
    Frames(1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(b->particleCount(), 8);
    // A stopped and empty effect is still listed: being active decides that, not having particles.
    // The inactive template is not listed.
    EXPECT_TRUE(Listed(*a));
    EXPECT_TRUE(Listed(*b));
    EXPECT_FALSE(Listed(original));
}

// Headless runs repeat for a seed: the effects' own sequences come from the scene, not the clock.
TEST(ParticleSceneRuns, TheSameSceneGivesTheSameParticles) {
    // Each run builds a scene of its own from nothing, so the second cannot pick up random state
    // from the first.
    const auto run = [] {
        Scene scene;
        for (const char* name : {"A", "B"}) {
            auto& fx = scene.CreateObject(name).AddComponent<ParticleEffect>();
            Sparkle(fx);
        }
        scene.Load();
        for (int i = 0; i < 5; ++i) scene.Frame(kFrame);
        std::vector<Vector3> positions;
        for (const ParticleEffect* fx : scene.FindObjectsOfType<ParticleEffect>())
            for (const Billboard& b : fx->billboards().billboards) positions.push_back(b.position);
        return positions;
    };
    const std::vector<Vector3> first = run();
    // Two effects with 8 particles each. It also keeps two empty lists from passing as equal
    // below.
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleScene, ADestroyedCopyLeavesTheSystemAndTheRenderWorld) {
    ParticleEffect& fx = AddEffect("Fx", true);
    scene.Load();
    Frames(1);
    EXPECT_EQ(system.effectCount(), 1);
    // `fx` must not be used once the next frame has removed it, so the checks below go by the
    // system's count and the renderer's list.
    scene.Destroy(fx.gameObject());
    Frames(1);
    EXPECT_EQ(system.effectCount(), 0);
    EXPECT_TRUE(RenderWorld::Of(scene).billboardSets().empty());
    Frames(1);  // and nothing dangles
}

TEST_F(ParticleScene, TimeScaleZeroFreezesTheEffect) {
    ParticleEffect& fx = AddEffect("Fx", true);
    // At 10 a second each 0.1 s frame adds one particle. The 20 frozen frames must add none, and
    // the first frame after them exactly one.
    fx.rateOverTime = 10.0f;
    scene.Load();
    Frames(3);
    const int count = fx.particleCount();
    const Vector3 where = fx.billboards().billboards[0].position;
    scene.time().SetTimeScale(0.0f);
    Frames(20);
    EXPECT_EQ(fx.particleCount(), count);
    EXPECT_EQ(fx.billboards().billboards[0].position, where);
    EXPECT_TRUE(fx.isPlaying());
    scene.time().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_EQ(fx.particleCount(), count + 1);
}

TEST_F(ParticleScene, DeactivatingClearsAndPlayOnAnInactiveEffectDoesNothing) {
    ParticleEffect& fx = AddEffect("Fx", false);
    scene.Load();
    fx.Play();
    Frames(1);
    fx.gameObject().SetActive(false);
    // Read with no frame in between: deactivating clears at once.
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_FALSE(Listed(fx));
    // Calls on an inactive effect are dropped, not kept for later: nothing appears after it is
    // switched on again either.
    fx.Play();
    fx.Emit(5);
    Frames(1);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 0);
    fx.gameObject().SetActive(true);  // without playOnAwake it stays still
    Frames(1);
    EXPECT_EQ(fx.particleCount(), 0);
    // Emit() adds its particles at once, without a frame and without starting the cycle.
    fx.Emit(5);
    EXPECT_EQ(fx.particleCount(), 5);
    EXPECT_FALSE(fx.isPlaying());
    Frames(1);
    EXPECT_EQ(fx.particleCount(), 5);  // emitted particles live on without playing
}

TEST_F(ParticleScene, ParticlesFollowTheEmittersScaleAndPlace) {
    GameObject& parent = scene.CreateObject("FxPos");
    parent.transform().SetPosition({0.0f, 3.0f, 0.0f});
    ParticleEffect& fx = AddEffect("Fx", true, &parent.transform());
    // With no start speed the particles stay at the emitter, so their position shows the parent's
    // place alone.
    fx.startSpeed = {0.0f, 0.0f};
    fx.startSize = {0.5f, 0.5f};
    fx.transform().SetLocalScale(Vector3(0.8f));
    scene.Load();
    Frames(1);
    ASSERT_EQ(fx.billboards().billboards.size(), 8u);
    for (const Billboard& b : fx.billboards().billboards) {
        // Start size 0.5 times the object's scale 0.8.
        EXPECT_FLOAT_EQ(b.size, 0.4f);
        EXPECT_NEAR(glm::length(b.position - Vector3(0.0f, 3.0f, 0.0f)), 0.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
