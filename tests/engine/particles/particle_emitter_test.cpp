// The emitter's simulation on its own: how many particles rates and bursts give over a span at any
// step, lifetimes, motion under gravity, life curves, the pool's limits.
#include "engine/particles/particle_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Long-lived particles in a roomy pool, so that what is alive is what was emitted.
ParticleSettings Counting() {
    ParticleSettings s;
    // Room enough that no expected count is cut short by the pool; tests of the limits set their
    // own size.
    s.maxParticles = 10000;
    // Outlasts every span simulated with it, so nothing dies while a test counts.
    s.startLifetime = {100.0f, 100.0f};
    // Nothing is emitted until a test sets a rate or a burst of its own.
    s.rateOverTime = 0.0f;
    return s;
}

// An emitter with the random source and matrix that its steps need. A test calls Play() first,
// then steps with the same settings, which are passed in each time.
struct Sim {
    ParticleEmitter emitter;
    // A fixed seed, so a failure repeats from run to run.
    Random random{7u};
    Matrix4 pose{1.0f};

    /// Steps of `dt` for `seconds`, the last one shorter when `dt` does not divide them.
    void Steps(const ParticleSettings& s, float dt, double seconds) {
        // The small addition makes up for a quotient that falls just short: 0.5 / 0.1f is slightly
        // under 5, because 0.1f is slightly over 0.1, and would otherwise floor to 4.
        const auto steps = static_cast<long>(std::floor(seconds / dt + 1e-4));
        for (long i = 0; i < steps; ++i) emitter.Step(s, dt, pose, random);
        // 0.55 s in steps of 0.1 leaves 0.05 for a last short step. When `dt` divides the span the
        // rest is only rounding, perhaps below zero, and the threshold skips it.
        const double rest = seconds - static_cast<double>(steps) * dt;
        if (rest > 1e-6) emitter.Step(s, static_cast<float>(rest), pose, random);
    }
};

// One emission setup and the number of particles it has given after `seconds`. Since nothing dies
// under Counting(), the living are the emitted.
struct CountCase {
    const char* name;
    float rate;
    float duration;
    bool looping;
    std::vector<ParticleBurst> bursts;
    float startDelay;
    double seconds;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it has to stay in the namespace of CountCase.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class EmitterCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(EmitterCounts, AreTheSameAtEveryStep) {
    const CountCase& c = GetParam();
    ParticleSettings s = Counting();
    s.rateOverTime = c.rate;
    s.duration = c.duration;
    s.looping = c.looping;
    s.bursts = c.bursts;
    s.startDelay = c.startDelay;
    // Some of these steps divide the cycles and some do not, so births and bursts fall inside
    // steps as well as on their ends. The count must not depend on that.
    for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 1.0f / 7.0f, 0.25f}) {
        Sim run;
        run.emitter.Play(s);
        run.Steps(s, dt, c.seconds);
        EXPECT_EQ(run.emitter.aliveCount(), c.expected) << c.name << " at dt " << dt;
    }
}

// Some expected counts worked out: the looping rate gives 4 cycles of 12 x 0.5 = 6, plus 1 in the
// last 0.1 s, so 25. Looping bursts come at 0, 0.5, 1 and 1.5 s, so 4 x 2 = 8. With the 0.5 s
// delay 0.55 s remain, and 5.5 births count as 5. A burst at exactly the duration is still
// emitted, one past it is not.
INSTANTIATE_TEST_SUITE_P(
    Emitter, EmitterCounts,
    ::testing::Values(
        CountCase{"rate over one cycle", 10.0f, 1.0f, false, {}, 0.0f, 3.0, 10},
        CountCase{"rate half way through", 10.0f, 1.0f, false, {}, 0.0f, 0.55, 5},
        CountCase{"rate looping four cycles and a bit", 12.0f, 0.5f, true, {}, 0.0f, 2.1, 25},
        CountCase{"a burst at the start", 0.0f, 1.0f, false, {{0.0f, 25}}, 0.0f, 0.5, 25},
        CountCase{"bursts at start, middle and end",
                  0.0f,
                  1.0f,
                  false,
                  {{0.0f, 3}, {0.5f, 4}, {1.0f, 5}},
                  0.0f,
                  2.0,
                  12},
        CountCase{"a burst not reached yet", 0.0f, 1.0f, false, {{0.0f, 3}, {0.75f, 4}}, 0.0f, 0.5, 3},
        CountCase{"a burst past the duration never comes", 0.0f, 1.0f, false, {{1.5f, 4}}, 0.0f, 3.0, 0},
        CountCase{"a burst each looping cycle", 0.0f, 0.5f, true, {{0.0f, 2}}, 0.0f, 1.75, 8},
        CountCase{"bursts and rate together", 4.0f, 1.0f, false, {{0.0f, 6}}, 0.0f, 1.5, 10},
        CountCase{"the start delay holds the burst", 0.0f, 1.0f, false, {{0.0f, 3}}, 0.75f, 0.5, 0},
        CountCase{"the start delay then rate", 10.0f, 1.0f, false, {}, 0.5f, 1.05, 5},
        CountCase{"no duration: the burst at 0 alone", 100.0f, 0.0f, false, {{0.0f, 3}}, 0.0f, 1.0, 3}),
    [](const ::testing::TestParamInfo<CountCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "a burst at
        // the start" becomes "a_burst_at_the_start". Two cases must not end up with the same name.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Emitter, ParticlesDieAtTheEndOfTheirLifetimeAndANonLoopingEffectThenStops) {
    ParticleSettings s = Counting();
    s.startLifetime = {0.5f, 0.5f};
    s.bursts = {{0.0f, 4}};
    // Shorter than the lifetime, so emitting ends well before the last particle dies and the two
    // states can be seen apart.
    s.duration = 0.25f;
    Sim run;
    run.emitter.Play(s);
    run.Steps(s, 0.05f, 0.25);
    EXPECT_EQ(run.emitter.aliveCount(), 4);
    EXPECT_FALSE(run.emitter.isEmitting());  // the cycle is over
    EXPECT_TRUE(run.emitter.isPlaying());    // but its particles are alive
    run.Steps(s, 0.05f, 0.2);                // 0.45 s after the burst
    EXPECT_EQ(run.emitter.aliveCount(), 4);
    // Now 0.55 s after the burst. The checks fall at 0.45 and 0.55 s, never on the lifetime of 0.5
    // s itself, where rounding would decide.
    run.Steps(s, 0.05f, 0.1);
    EXPECT_EQ(run.emitter.aliveCount(), 0);
    EXPECT_FALSE(run.emitter.isPlaying());
}

TEST(Emitter, AParticleBornPartWayThroughAStepIsAsOldAsTheRestOfTheStep) {
    ParticleSettings s = Counting();
    s.rateOverTime = 4.0f;  // born at 0.25, 0.5, 0.75, 1.0
    Sim run;
    run.emitter.Play(s);
    // One long step instead of Steps(): the births at 0.25 and 0.5 s fall inside it and have 0.35
    // and 0.1 s left to live through.
    run.emitter.Step(s, 0.6f, run.pose, run.random);
    ASSERT_EQ(run.emitter.aliveCount(), 2);
    float ages[2] = {run.emitter.particles()[0].age, run.emitter.particles()[1].age};
    // Sorted so that the check does not rest on the order of particles in the pool.
    std::sort(std::begin(ages), std::end(ages));
    EXPECT_NEAR(ages[0], 0.1f, 1e-5f);
    EXPECT_NEAR(ages[1], 0.35f, 1e-5f);
}

// One particle straight up the emitter's +y at 3 m/s under 10 m/s² down, with and without drag k:
// y = 3t - 5t² without; with it the velocity eases towards -10/k, v = -10/k + (3 + 10/k) e^(-kt),
// y = -10t/k + (3 + 10/k)(1 - e^(-kt))/k. The same at any step, in either space.
TEST(Emitter, MotionUnderGravityAndDragIsExactAtAnyStep) {
    ParticleSettings s = Counting();
    s.bursts = {{0.0f, 1}};
    // A closed cone sends the particle straight up, which leaves x at 0 and the whole motion in y.
    s.coneAngle = 0.0f;
    s.startSpeed = {3.0f, 3.0f};
    s.gravity = {0.0f, -10.0f, 0.0f};
    // Each of the steps below divides 0.6 s: 36, 6 and 3 of them.
    constexpr double t = 0.6;
    for (const float drag : {0.0f, 2.0f}) {
        // Without drag y = 1.8 - 1.8 = 0 and v = -3: the particle is just back at its start.
        double y = 3.0 * t - 5.0 * t * t, v = 3.0 - 10.0 * t;
        if (drag > 0.0f) {
            // For k = 2 the terminal velocity is -5 and e is about 0.301, which gives y of about
            // -0.205 and v of about -2.59.
            const double k = drag, e = std::exp(-k * t), terminal = -10.0 / k;
            y = terminal * t + (3.0 - terminal) * (1.0 - e) / k;
            v = terminal + (3.0 - terminal) * e;
        }
        s.drag = drag;
        // The emitter's matrix is the identity here, so both spaces must give the same numbers.
        for (const ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
            s.simulationSpace = space;
            for (const float dt : {1.0f / 60.0f, 0.1f, 0.2f}) {
                Sim run;
                run.emitter.Play(s);
                run.Steps(s, dt, t);
                ASSERT_EQ(run.emitter.aliveCount(), 1);
                const Particle& p = run.emitter.particles()[0];
                // The tolerance is tight enough to tell an exact step from an approximate one:
                // plain Euler steps of 0.2 s would be off by 10 x 0.6 x 0.2 / 2 = 0.6 without
                // drag.
                EXPECT_NEAR(p.position.y, y, 1e-4) << "drag " << drag << " dt " << dt;
                EXPECT_NEAR(p.velocity.y, v, 1e-4) << "drag " << drag << " dt " << dt;
                EXPECT_NEAR(p.position.x, 0.0f, 1e-6f);
            }
        }
    }
}

// An emitter turned a quarter about z (its +y points along world -x), moved and scaled by 2 (which
// doubles the start speed): in world space the particle leaves along -x from the emitter at 4 m/s and
// falls with the world's gravity; in local space it is kept in the emitter's frame (gravity carried
// into it through the turn and the scale), and drawn through its matrix it lands on the same point.
TEST(Emitter, BothSpacesPutAParticleAtTheSameWorldPointWhileTheEmitterStaysPut) {
    ParticleSettings s = Counting();
    s.bursts = {{0.0f, 1}};
    s.coneAngle = 0.0f;
    s.startSpeed = {2.0f, 2.0f};
    s.gravity = {0.0f, -10.0f, 0.0f};
    const Matrix4 pose =
        ComposeTrs({5.0f, 1.0f, 0.0f}, EulerToQuaternion({0.0f, 0.0f, 90.0f}), Vector3(2.0f));
    // After 0.5 s at 4 m/s along -x, with a fall of 10 x 0.25 / 2 = 1.25, the point is (3, -0.25,
    // 0).
    const Vector3 expected(5.0f - 4.0f * 0.5f, 1.0f - 5.0f * 0.25f, 0.0f);
    for (const ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
        s.simulationSpace = space;
        Sim run;
        run.pose = pose;
        run.emitter.Play(s);
        run.Steps(s, 0.1f, 0.5);
        BillboardSet set;
        // The matrix must be the one the steps ran with: local particles go through it here, while
        // world particles are already where they belong.
        run.emitter.WriteBillboards(s, pose, set);
        ASSERT_EQ(set.billboards.size(), 1u);
        EXPECT_NEAR(glm::length(set.billboards[0].position - expected), 0.0f, 1e-4f)
            << (space == ParticleSpace::Local ? "local" : "world");
    }
}

// An emitter moving at 4 m/s along x leaves still particles 0.4 m apart at 10 a second, long steps or
// short: each from where the emitter was when it was born.
TEST(Emitter, AMovingEmitterLeavesAnEvenTrailInWorldSpace) {
    ParticleSettings s = Counting();
    s.simulationSpace = ParticleSpace::World;
    s.rateOverTime = 10.0f;
    s.startSpeed = {0.0f, 0.0f};
    for (const float dt : {0.05f, 0.25f}) {
        Sim run;
        // Play() is given the starting matrix, so the first step knows where the emitter moved
        // from.
        run.emitter.Play(s, run.pose);
        // The margin keeps the last step, at 1 s, when the summed time comes out slightly over.
        for (float t = dt; t < 1.0f + 1e-4f; t += dt) {
            // The matrix handed to Step() is the one at the step's end. With a step of 0.25 s the
            // first goes from x = 0 to x = 1, and the births at 0.1 and 0.2 s belong at 0.4 and
            // 0.8, not together at 1.
            run.pose = ComposeTrs({4.0f * t, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0), Vector3(1.0f));
            run.emitter.Step(s, dt, run.pose, run.random);
        }
        ASSERT_EQ(run.emitter.aliveCount(), 10);
        std::vector<float> xs;
        for (int i = 0; i < 10; ++i) xs.push_back(run.emitter.particles()[i].position.x);
        std::sort(xs.begin(), xs.end());
        for (int i = 0; i < 10; ++i) EXPECT_NEAR(xs[i], 0.4f * (i + 1), 1e-3f) << "dt " << dt;
    }
}

TEST(Emitter, LocalParticlesFollowAMovedEmitterAndWorldParticlesStay) {
    ParticleSettings s = Counting();
    s.bursts = {{0.0f, 1}};
    s.startSpeed = {0.0f, 0.0f};
    for (const ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
        s.simulationSpace = space;
        Sim run;
        run.emitter.Play(s);
        run.Steps(s, 0.1f, 0.1);
        const Matrix4 moved = ComposeTrs({0.0f, 0.0f, 4.0f}, Quaternion(1, 0, 0, 0), Vector3(1.0f));
        BillboardSet set;
        // The emitter moves after its last step, so the difference arises in the writing alone:
        // local particles are carried along by the new matrix, world particles ignore it.
        run.emitter.WriteBillboards(s, moved, set);
        ASSERT_EQ(set.billboards.size(), 1u);
        EXPECT_FLOAT_EQ(set.billboards[0].position.z, space == ParticleSpace::Local ? 4.0f : 0.0f);
    }
}

TEST(Emitter, DirectionsStayInTheConeAndStartsInTheBall) {
    ParticleSettings s = Counting();
    s.bursts = {{0.0f, 500}};
    s.coneAngle = 30.0f;
    s.shapeRadius = 0.5f;
    s.startSpeed = {1.0f, 4.0f};
    Sim run;
    run.emitter.Play(s);
    // Long enough to let the burst at 0 out, and so short that the particles are still as they
    // were born: at 4 m/s they have moved 0.000004 m, far inside the tolerances.
    run.emitter.Step(s, 1e-6f, run.pose, run.random);
    ASSERT_EQ(run.emitter.aliveCount(), 500);
    float lowest = 1.0f, widest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        const Particle& p = run.emitter.particles()[i];
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 1.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        // The y part of the unit direction is the cosine of its angle from +y, so the lowest value
        // belongs to the widest angle.
        lowest = std::min(lowest, p.velocity.y / speed);
        widest = std::max(widest, glm::length(p.position));
    }
    EXPECT_GE(lowest, std::cos(glm::radians(30.0f)) - 1e-4f);
    EXPECT_LT(lowest, std::cos(glm::radians(25.0f)));  // and the cone is filled out to its edge
    EXPECT_LE(widest, 0.5f + 1e-4f);
    // Of 500 starts some must lie in the outer part of the ball, which a shape collapsed towards
    // the centre would fail.
    EXPECT_GT(widest, 0.4f);
}

TEST(Emitter, OnTheOverlayDirectionsAndStartsStayInTheScreensPlane) {
    ParticleSettings s = Counting();
    s.layer = BillboardLayer::Overlay;
    s.bursts = {{0.0f, 300}};
    s.coneAngle = 45.0f;
    s.shapeRadius = 20.0f;
    // One fixed speed, so dividing by 100 below gives the cosine directly.
    s.startSpeed = {100.0f, 100.0f};
    Sim run;
    run.emitter.Play(s);
    run.emitter.Step(s, 1e-6f, run.pose, run.random);
    ASSERT_EQ(run.emitter.aliveCount(), 300);
    float lowest = 1.0f;
    for (int i = 0; i < 300; ++i) {
        const Particle& p = run.emitter.particles()[i];
        // Exactly zero, not merely close. Together with the full speed checked below, this rules
        // out a cone in space whose depth was simply cut off.
        EXPECT_EQ(p.velocity.z, 0.0f);
        EXPECT_EQ(p.position.z, 0.0f);
        EXPECT_NEAR(glm::length(p.velocity), 100.0f, 1e-3f);  // all of the speed shows on the screen
        EXPECT_LE(glm::length(p.position), 20.0f + 1e-3f);
        lowest = std::min(lowest, p.velocity.y / 100.0f);
    }
    EXPECT_GE(lowest, std::cos(glm::radians(45.0f)) - 1e-4f);
    EXPECT_LT(lowest, std::cos(glm::radians(40.0f)));
    BillboardSet set;
    run.emitter.WriteBillboards(s, run.pose, set);
    EXPECT_EQ(set.layer, BillboardLayer::Overlay);
}

// What the curves should give at one moment of a particle's life, with `life` as a fraction from 0
// at birth to 1 at death.
struct LifeCase {
    float life;
    float size;
    Vector4 color;
};

// Size 1 → 3 over the first half, then held; colour white → transparent red over the whole life.
TEST(Emitter, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleCurve curve{{{0.0f, 1.0f}, {0.5f, 3.0f}}};
    ParticleGradient gradient{{{0.0f, Vector4(1.0f)}, {1.0f, Vector4(1.0f, 0.0f, 0.0f, 0.0f)}}};
    // At 0.25 the size is half way from 1 to 3, so 2, and green, blue and alpha have gone a
    // quarter of the way to 0, so 0.75. At 0.9 the size still holds its last key, 3, while the
    // colour goes on to 0.1.
    for (const LifeCase& c :
         {LifeCase{0.0f, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f}}, LifeCase{0.25f, 2.0f, {1.0f, 0.75f, 0.75f, 0.75f}},
          LifeCase{0.5f, 3.0f, {1.0f, 0.5f, 0.5f, 0.5f}}, LifeCase{0.9f, 3.0f, {1.0f, 0.1f, 0.1f, 0.1f}}}) {
        EXPECT_NEAR(curve.Evaluate(c.life), c.size, 1e-5f) << c.life;
        EXPECT_NEAR(glm::length(gradient.Evaluate(c.life) - c.color), 0.0f, 1e-5f) << c.life;
    }
    // Empty curves give 1 and white, which change nothing when multiplied, so settings without
    // curves keep their start values.
    EXPECT_FLOAT_EQ(ParticleCurve{}.Evaluate(0.3f), 1.0f);
    EXPECT_EQ(ParticleGradient{}.Evaluate(0.3f), Vector4(1.0f));

    // The billboards take them, times the start values and the object's scale.
    ParticleSettings s = Counting();
    s.startLifetime = {2.0f, 2.0f};
    s.bursts = {{0.0f, 1}};
    s.startSize = {0.2f, 0.2f};
    s.startColor = {0.5f, 1.0f, 1.0f, 1.0f};
    s.sizeOverLifetime = curve;
    s.colorOverLifetime = gradient;
    Sim run;
    run.pose = ComposeTrs(Vector3(0.0f), Quaternion(1, 0, 0, 0), Vector3(2.0f));
    run.emitter.Play(s);
    run.Steps(s, 0.1f, 0.5);  // a quarter of its life
    BillboardSet set;
    run.emitter.WriteBillboards(s, run.pose, set);
    ASSERT_EQ(set.billboards.size(), 1u);
    // Start size 0.2, times 2 from the curve at a quarter of its life, times the emitter's scale
    // of 2, makes 0.8.
    EXPECT_NEAR(set.billboards[0].size, 0.2f * 2.0f * 2.0f, 1e-4f);
    // Colours multiply channel by channel: red is 0.5 x 1, the others 1 x 0.75.
    EXPECT_NEAR(glm::length(set.billboards[0].color - Vector4(0.5f, 0.75f, 0.75f, 0.75f)), 0.0f, 1e-4f);
    // Half of the size 0.8. The bounds have to hold the whole billboard, not only its centre.
    const Vector3 half(0.4f);
    EXPECT_NEAR(glm::length(set.bounds.min - (set.billboards[0].position - half)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(set.bounds.max - (set.billboards[0].position + half)), 0.0f, 1e-4f);
}

TEST(Emitter, AFullPoolDropsWhatDoesNotFitAndTakesMoreOnceParticlesDie) {
    ParticleSettings s = Counting();
    s.maxParticles = 5;
    s.startLifetime = {0.5f, 0.5f};
    s.bursts = {{0.0f, 20}};
    s.looping = true;
    s.duration = 1.0f;
    Sim run;
    run.emitter.Play(s);
    run.Steps(s, 0.1f, 0.1);
    EXPECT_EQ(run.emitter.capacity(), 5);
    EXPECT_EQ(run.emitter.aliveCount(), 5);
    // 20 asked for, 5 places: the other 15 are counted as dropped and are not held back for later.
    EXPECT_EQ(run.emitter.droppedCount(), 15);
    // At 0.6 s the first five have outlived their 0.5 s, which frees the pool for the burst at 1
    // s.
    run.Steps(s, 0.1f, 0.5);
    EXPECT_EQ(run.emitter.aliveCount(), 0);
    run.Steps(s, 0.1f, 0.5);  // the next cycle's burst
    EXPECT_EQ(run.emitter.aliveCount(), 5);
    // The count runs on over the cycles: 15 from each of two bursts.
    EXPECT_EQ(run.emitter.droppedCount(), 30);
}

TEST(Emitter, AnAbsurdRateFillsThePoolAndNoMore) {
    ParticleSettings s = Counting();
    s.maxParticles = 50;
    // A single step of 1/60 s is due about 17 billion particles, more than a 32-bit int can hold
    // and far too many to go through one by one.
    s.rateOverTime = 1e12f;
    Sim run;
    run.emitter.Play(s);
    run.Steps(s, 1.0f / 60.0f, 0.1);
    EXPECT_EQ(run.emitter.aliveCount(), 50);
}

// A requested pool size, the size it should get, and whether that is worth a log message.
struct CapacityCase {
    int asked;
    int given;
    bool warned;
};

// A negative size becomes an empty pool without a message, while one over the limit is cut down to
// it and logged.
TEST(Emitter, ThePoolSizeIsKeptWithinItsLimits) {
    for (const CapacityCase& c :
         {CapacityCase{-3, 0, false}, CapacityCase{0, 0, false}, CapacityCase{64, 64, false},
          CapacityCase{ParticleEmitter::kCapacityLimit + 1, ParticleEmitter::kCapacityLimit, true}}) {
        // Set up before Play(), which sizes the pool and is where the message comes from.
        Log::Capture log;
        ParticleEmitter emitter;
        ParticleSettings s = Counting();
        s.maxParticles = c.asked;
        s.bursts = {{0.0f, 10}};
        emitter.Play(s);
        EXPECT_EQ(emitter.capacity(), c.given) << c.asked;
        EXPECT_EQ(log.Contains("particles; it gets"), c.warned) << c.asked;
        Random random;
        emitter.Step(s, 0.1f, Matrix4(1.0f), random);
        // An empty pool must get through a step with a burst due and simply hold nothing;
        // otherwise the whole burst of 10 fits.
        EXPECT_EQ(emitter.aliveCount(), std::min(10, c.given));
    }
}

TEST(Emitter, AZeroStepChangesNothing) {
    ParticleSettings s = Counting();
    s.rateOverTime = 20.0f;
    s.startSpeed = {1.0f, 1.0f};
    Sim run;
    run.emitter.Play(s);
    // Leaves about ten particles moving at 1 m/s, so that any time passing below would show in the
    // count, a position or the clock.
    run.Steps(s, 0.1f, 0.5);
    const int alive = run.emitter.aliveCount();
    const Vector3 first = run.emitter.particles()[0].position;
    const float clock = run.emitter.cycleTime();
    // Repeated, so that even a tiny change per step would add up. The checks compare exactly,
    // without a tolerance.
    for (int i = 0; i < 10; ++i) run.emitter.Step(s, 0.0f, run.pose, run.random);
    EXPECT_EQ(run.emitter.aliveCount(), alive);
    EXPECT_EQ(run.emitter.particles()[0].position, first);
    EXPECT_EQ(run.emitter.cycleTime(), clock);
}

}  // namespace
}  // namespace engine
