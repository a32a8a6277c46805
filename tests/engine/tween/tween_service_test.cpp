// The tween service: end values, completion steps, kills, loops, time scale, destroyed targets and
// errors in callbacks.
#include "engine/tween/tween_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/tween/tween_test_world.h"

namespace engine {
namespace {

using tweentest::kFrame;
using tweentest::Values;
using tweentest::World;

// Measures how far apart two rotations are by the nearer of b and -b. The result is a length
// between unit quaternions, not an angle: 0 for equal rotations and about 1.41 for rotations half
// a turn apart.
float QuaternionDistance(const Quaternion& a, const Quaternion& b) {  // q and -q are one rotation
    const Vector4 va(a.x, a.y, a.z, a.w), vb(b.x, b.y, b.z, b.w);
    return std::min(glm::length(va - vb), glm::length(va + vb));
}

// One kind of tween with its own way to start it and to measure what is left. The functions take
// the service, transform and values as arguments because the loop builds a new World for each
// case.
struct EndCase {
    const char* name;
    std::function<Tween(TweenService&, Transform&, Values&)> start;  // a 1 s tween
    // Must come out as 0 at the end value and clearly above 1e-3 one frame earlier, because the
    // loop checks both.
    std::function<float(const Transform&, const Values&)> distanceToEnd;
    float tolerance;  // 0: the end value bit for bit
};

// Runs each case to one frame before its end, then over it, then a second further. This catches a
// tween that lands early, misses its end value or completes twice.
TEST(TweenEnds, EveryKindLandsOnItsEndValueAtItsDuration) {
    const Quaternion turned = EulerToQuaternion({0.0f, 30.0f, 0.0f});
    const Quaternion pitched = EulerToQuaternion({-90.0f, 0.0f, 0.0f});
    const EndCase cases[] = {
        {"world position",
         [](TweenService& s, Transform& t, Values&) {
             return s.Move(t, {1, 2, 3}, 1.0f);
         },
         [](const Transform& t, const Values&) { return glm::length(t.position() - Vector3(1, 2, 3)); },
         1e-5f},
        {"local position",
         [](TweenService& s, Transform& t, Values&) {
             return s.LocalMove(t, {1, 2, 3}, 1.0f);
         },
         [](const Transform& t, const Values&) { return glm::length(t.localPosition() - Vector3(1, 2, 3)); },
         0.0f},
        {"world y", [](TweenService& s, Transform& t, Values&) { return s.MoveY(t, 5.0f, 1.0f); },
         [](const Transform& t, const Values&) { return std::abs(t.position().y - 5.0f); }, 1e-5f},
        {"local z", [](TweenService& s, Transform& t, Values&) { return s.LocalMoveZ(t, -4.0f, 1.0f); },
         [](const Transform& t, const Values&) {
             // The second term expects x to be still at 1, so the case also fails if a tween of z
             // alone disturbs x.
             return std::abs(t.localPosition().z + 4.0f) + std::abs(t.localPosition().x - 1.0f);
         },
         0.0f},
        {"world rotation",
         [](TweenService& s, Transform& t, Values&) { return s.Rotate(t, Vector3(0, 30, 0), 1.0f); },
         [turned](const Transform& t, const Values&) { return QuaternionDistance(t.rotation(), turned); },
         1e-5f},
        {"local rotation",
         [](TweenService& s, Transform& t, Values&) { return s.LocalRotate(t, Vector3(-90, 0, 0), 1.0f); },
         [pitched](const Transform& t, const Values&) {
             return QuaternionDistance(t.localRotation(), pitched);
         },
         1e-6f},  // a rotation is renormalised when set
        {"scale",
         [](TweenService& s, Transform& t, Values&) { return s.Scale(t, Vector3(0.18f, 2, 3), 1.0f); },
         [](const Transform& t, const Values&) { return glm::length(t.localScale() - Vector3(0.18f, 2, 3)); },
         0.0f},
        {"uniform scale", [](TweenService& s, Transform& t, Values&) { return s.Scale(t, 0.0f, 1.0f); },
         [](const Transform& t, const Values&) { return glm::length(t.localScale()); }, 0.0f},
        {"float",
         [](TweenService& s, Transform&, Values& v) {
             // v is a reference parameter, so capturing it by reference binds to the Values object
             // in the World. The getter and setter stay usable after this function has returned.
             return s.To([&v] { return v.number; }, [&v](float x) { v.number = x; }, 0.7f, 1.0f);
         },
         [](const Transform&, const Values& v) { return std::abs(v.number - 0.7f); }, 0.0f},
        {"int",
         [](TweenService& s, Transform&, Values& v) {
             return s.To([&v] { return v.count; }, [&v](int32_t x) { v.count = x; }, 300, 1.0f);
         },
         [](const Transform&, const Values& v) { return static_cast<float>(std::abs(v.count - 300)); }, 0.0f},
        {"vector2",
         [](TweenService& s, Transform&, Values& v) {
             return s.To([&v] { return v.anchored; }, [&v](Vector2 x) { v.anchored = x; }, Vector2(120, -3),
                         1.0f);
         },
         [](const Transform&, const Values& v) { return glm::length(v.anchored - Vector2(120, -3)); }, 0.0f},
        {"vector3",
         [](TweenService& s, Transform&, Values& v) {
             return s.To([&v] { return v.point; }, [&v](Vector3 x) { v.point = x; }, Vector3(1, 2, 3), 1.0f);
         },
         [](const Transform&, const Values& v) { return glm::length(v.point - Vector3(1, 2, 3)); }, 0.0f},
        {"colour",
         [](TweenService& s, Transform&, Values& v) {
             return s.To([&v] { return v.colour; }, [&v](Vector4 x) { v.colour = x; }, Vector4(1, 1, 1, 0),
                         1.0f);
         },
         [](const Transform&, const Values& v) { return glm::length(v.colour - Vector4(1, 1, 1, 0)); }, 0.0f},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // The turn and scale set here differ from the end values of the rotation and scale cases,
        // so those tweens have a real distance to cover.
        world.transform().SetLocalEulerAngles({0.0f, 200.0f, 0.0f});
        world.transform().SetLocalScale(Vector3(1.5f));
        int completions = 0;
        c.start(world.tweens, world.transform(), world.values).OnComplete([&] { ++completions; });
        // A frame is 1/8 s, so this stops at 0.875 s. Out-quad then has 1/8^2 = 1/64 of the way
        // left, which for the float case is 0.7 / 64, about 0.011 and well above the limit of
        // 1e-3.
        world.Run(1.0 - kFrame);
        EXPECT_GT(c.distanceToEnd(world.transform(), world.values), 1e-3f) << "there too early";
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(world.tweens.ActiveCount(), 1);
        world.Run(kFrame);
        // With a tolerance of 0 this demands the exact end value, so the last step cannot rely on
        // an interpolation that merely comes close.
        EXPECT_LE(c.distanceToEnd(world.transform(), world.values), c.tolerance);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(world.tweens.ActiveCount(), 0);
        world.Run(1.0);
        EXPECT_EQ(completions, 1) << "completes once";
    }
}

TEST(TweenEnds, RotationTurnsTheShortestWay) {
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        World world;
        Transform& t = world.transform();
        // 350° to 10°: the short way is 20° through 0°, not 340° back through 180°.
        const Quaternion start = EulerToQuaternion({0.0f, 350.0f, 0.0f});
        const Vector3 end(0.0f, 10.0f, 0.0f);
        if (local) {
            t.SetLocalRotation(start);
            world.tweens.LocalRotate(t, end, 1.0f).SetEase(Ease::Linear);
        } else {
            t.SetRotation(start);
            world.tweens.Rotate(t, end, 1.0f).SetEase(Ease::Linear);
        }
        world.Run(0.5);
        const Quaternion halfway = local ? t.localRotation() : t.rotation();
        // Halfway between 350° and 10° is 0°, the identity, written with w first. Turning the long
        // way would be at 180° here, a distance of about 1.41.
        EXPECT_LT(QuaternionDistance(halfway, Quaternion(1, 0, 0, 0)), 1e-5f);
    }
}

TEST(TweenValues, DefaultEaseIsOutQuad) {
    World world;
    // No ease is set, so the tween runs with the service's default. A linear one would read 0.5 at
    // half time.
    world.Number(1.0f, 1.0f);
    world.Run(0.5);
    EXPECT_FLOAT_EQ(world.values.number, 0.75f);  // 1 - (1 - 0.5)^2
}

TEST(TweenValues, StartValueIsReadWhenTheDelayIsOver) {
    World world;
    world.values.number = 0.0f;
    world.Number(20.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    world.Run(0.25);
    EXPECT_EQ(world.values.number, 0.0f) << "untouched during its delay";
    world.values.number = 10.0f;
    // The first 0.25 s uses up the rest of the delay and the other 0.5 s is half the duration: 10
    // + (20 - 10) * 0.5 = 15. A start value read on creation would give 10.
    world.Run(0.25 + 0.5);
    EXPECT_FLOAT_EQ(world.values.number, 15.0f) << "from 10, the value when it started";
}

struct RoundingCase {
    int32_t from;
    int32_t to;
    std::vector<int32_t> quarters;  // after 0.25, 0.5, 0.75 and 1 s, linear
};

TEST(TweenValues, IntValuesRoundHalfAwayFromZeroAndStayExactForLargeValues) {
    // The large case goes up by 1.5 per quarter, so 2'000'000'001.5 becomes 2'000'000'002. A float
    // has steps of 128 at this size, so interpolating in float would lose these differences. The
    // negative case shows that -1.5 goes to -2, not to -1.
    const RoundingCase cases[] = {
        {0, 3, {1, 2, 2, 3}},  // 0.75, 1.5, 2.25, 3
        {0, -3, {-1, -2, -2, -3}},
        {2'000'000'000, 2'000'000'006, {2'000'000'002, 2'000'000'003, 2'000'000'005, 2'000'000'006}},
    };
    for (const RoundingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        World world;
        world.values.count = c.from;
        std::vector<int32_t> seen;
        world.tweens
            .To([&] { return world.values.count; }, [&](int32_t v) { world.values.count = v; }, c.to, 1.0f)
            .SetEase(Ease::Linear)
            .OnUpdate([&] {
                // Two frames make a quarter second, so the even frames are the quarters. The
                // update step runs after the setter, so it sees the value of its own frame.
                if (world.scene.time().frameCount() % 2 == 0) seen.push_back(world.values.count);
            });
        world.Run(1.0);
        EXPECT_EQ(seen, c.quarters);
    }
}

TEST(TweenOrder, CompletionStepsRunInsideTheTweenPhaseInCreationOrder) {
    World world;
    std::vector<std::string> steps;
    auto note = [&](std::string what) {
        return [&steps, &world, what] {
            steps.push_back(std::to_string(world.scene.time().time()) + " " + what);
        };
    };
    // Created first but ending later than the move below, so the expected order shows that time
    // comes first and creation order decides among tweens ending in the same frame, here slow
    // before value.
    world.tweens.Scale(world.transform(), 2.0f, 0.5f).OnComplete(note("slow"));
    world.tweens.Move(world.parent.transform(), {0, 1, 0}, 0.25f).OnComplete(note("fast"));
    world.Number(1.0f, 0.5f).OnComplete(note("value"));
    world.Run(1.0);
    EXPECT_EQ(steps, (std::vector<std::string>{"0.250000 fast", "0.500000 slow", "0.500000 value"}));
}

TEST(TweenKill, KillingWithAndWithoutCompletion) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "not completing");
        World world;
        int completions = 0;
        world.tweens.LocalMoveX(world.transform(), 4.0f, 1.0f).OnComplete([&] { ++completions; });
        // Still waiting out its delay when the kill comes at 0.5 s. It has to be found and counted
        // like the running one.
        world.tweens.Scale(world.transform(), 3.0f, 1.0f).SetDelay(2.0f).OnComplete([&] { ++completions; });
        GameObject& other = world.scene.CreateObject("Other");
        // A tween of another object, which must survive the kill and finish by itself.
        world.tweens.LocalMoveY(other.transform(), 1.0f, 1.0f);
        world.Run(0.5);
        const float halfway = world.transform().localPosition().x;

        EXPECT_TRUE(world.tweens.IsTweening(world.object));
        // The kill names the transform while the checks around it name the object: both stand for
        // the same target. The result counts the two tweens that were ended.
        EXPECT_EQ(world.tweens.KillTarget(world.transform(), complete), 2);

        EXPECT_FALSE(world.tweens.IsTweening(world.object));
        EXPECT_TRUE(world.tweens.IsTweening(other));
        EXPECT_EQ(world.tweens.ActiveCount(), 1);
        // Runs past 3 s, when the delayed tween would have ended, so a tween that wrongly survived
        // the kill would show in the values below.
        world.Run(3.0);
        if (complete) {
            EXPECT_EQ(world.transform().localPosition().x, 4.0f);
            EXPECT_EQ(world.transform().localScale(), Vector3(3.0f)) << "a delayed tween completes too";
            EXPECT_EQ(completions, 2);
        } else {
            // Compared exactly, because a plain kill leaves the value as the last step wrote it.
            EXPECT_EQ(world.transform().localPosition().x, halfway);
            // Killed during its delay, this tween never wrote to the scale.
            EXPECT_EQ(world.transform().localScale(), Vector3(1.0f));
            EXPECT_EQ(completions, 0);
        }
        EXPECT_EQ(other.transform().localPosition().y, 1.0f);
    }
}

TEST(TweenKill, KillAndCompleteOfOneTween) {
    World world;
    int completions = 0;
    Tween killed = world.Number(5.0f, 1.0f).OnComplete([&] { ++completions; });
    Tween completed =
        world.tweens.LocalMoveX(world.transform(), 4.0f, 1.0f).OnComplete([&] { ++completions; });
    world.Run(0.25);
    // Kill stops the tween where it is and skips its completion step, while Complete jumps to the
    // end value and runs the step. Both act at once, as the checks that follow come before any
    // further frame.
    killed.Kill();
    completed.Complete();
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(completed.IsActive());
    EXPECT_EQ(world.transform().localPosition().x, 4.0f);
    EXPECT_EQ(completions, 1);
    const float stopped = world.values.number;
    world.Run(1.0);
    EXPECT_EQ(world.values.number, stopped);
    killed.Complete();  // a spent handle does nothing
    EXPECT_EQ(completions, 1);
}

// One loop setting and the x where it rests. A yoyo with an even number of passes rests at its
// start, one with an odd number at its end value, and a restart at its end value.
struct LoopCase {
    int loops;
    LoopType type;
    float end;  // where it rests after all its passes
};

TEST(TweenLoops, PassesEndWhereTheirTypeSays) {
    const LoopCase cases[] = {
        {4, LoopType::Yoyo, 0.0f},  // out, back, out, back: ends where it began
        {3, LoopType::Yoyo, 120.0f},
        {2, LoopType::Restart, 120.0f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        World world;
        int completions = 0;
        world.tweens.LocalMoveX(world.transform(), 120.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        // Set after the tween is created but before its first frame. That is early enough, as the
        // start value is read when the tween begins.
        world.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        world.Run(1.0);
        // On the boundary between two passes the value is the end of the finished pass. A restart
        // must not have jumped back to 0 already.
        EXPECT_EQ(world.transform().localPosition().x, 120.0f) << "the first pass goes out";
        world.Run(0.5);
        EXPECT_EQ(world.transform().localPosition().x, c.type == LoopType::Yoyo ? 90.0f : 90.0f)
            << "the second pass halfway (out-quad: 3/4 of the way back, or 3/4 of the way out again)";
        // Runs what is left after the 1.5 s above, for example 2.5 s for four passes.
        world.Run(c.loops - 1.5);
        EXPECT_EQ(world.transform().localPosition().x, c.end);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(world.tweens.ActiveCount(), 0);
    }
}

TEST(TweenLoops, EndlessLoopKeepsRunningUntilCompleted) {
    World world;
    int completions = 0;
    // A loop count of -1 means no last pass, so the completion step waits for an explicit
    // Complete.
    Tween endless = world.Number(1.0f, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // Each starts at the opposite extreme, so the exact 0 and 1 expected below must really have
    // been reached during the run.
    float lowest = 1.0f, highest = 0.0f;
    for (int frame = 0; frame < 4000; ++frame) {  // 500 s, a thousand passes
        world.scene.Frame(kFrame);
        lowest = std::min(lowest, world.values.number);
        highest = std::max(highest, world.values.number);
    }
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 1.0f);
    // Out and back take four frames, so after 4000 frames the value is back at its start. One
    // frame more puts it on the way out, where completing leads to 1 and not to 0.
    world.Run(kFrame);  // into an outward pass
    endless.Complete();
    EXPECT_EQ(world.values.number, 1.0f) << "completing finishes the pass it is in";
    EXPECT_EQ(completions, 1);
}

class Pinger : public Component {
public:
    // Invoke finds the method by the name given here, so the text must match the one passed to
    // Invoke in the test.
    Pinger() { DeclareMethod("Ping", &Pinger::Ping); }
    void Ping() { ++pings; }
    int pings = 0;
};

TEST(TweenTime, TimeScaleZeroFreezesEveryTweenAndDelayedCall) {
    World world;
    auto& pinger = world.object.AddComponent<Pinger>();
    pinger.Invoke("Ping", 0.5f);
    int steps = 0;
    // The counters of the two tweens and the sequence callback share one variable, so a step by
    // any of them during the freeze changes it.
    world.tweens.LocalMoveX(world.transform(), 4.0f, 1.0f).OnUpdate([&] { ++steps; });
    world.Number(1.0f, 0.5f).SetDelay(0.25f).OnUpdate([&] { ++steps; });
    world.tweens.CreateSequence().AppendInterval(0.5f).AppendCallback([&] { ++steps; });
    world.Run(kFrame);
    const int stepsBefore = steps;
    const float x = world.transform().localPosition().x;

    world.scene.time().SetTimeScale(0.0f);
    // Longer than each delay and duration in this test, so anything that ignored the time scale
    // would have finished.
    world.Run(10.0);
    EXPECT_EQ(steps, stepsBefore);
    EXPECT_EQ(world.transform().localPosition().x, x);
    EXPECT_EQ(world.values.number, 0.0f);
    EXPECT_EQ(pinger.pings, 0);
    // The two tweens and the sequence stay active, the sequence again counting as one. The delayed
    // call is not part of this count.
    EXPECT_EQ(world.tweens.ActiveCount(), 3);

    world.scene.time().SetTimeScale(1.0f);
    // Picks up where the freeze began: with the frame before it, 1.125 s have passed, enough for
    // the longest tween of 1 s.
    world.Run(1.0);
    EXPECT_EQ(world.transform().localPosition().x, 4.0f);
    EXPECT_EQ(world.values.number, 1.0f);
    EXPECT_EQ(pinger.pings, 1);
    EXPECT_EQ(world.tweens.ActiveCount(), 0);
}

// A component without any tween of its own kind, so the tweens on it go through To and get their
// target from SetTarget.
class Gauge : public Component {
public:
    float weight = 0.0f;
};

TEST(TweenTargets, TweensOfADestroyedTargetAreDroppedWithoutTouchingIt) {
    for (const bool destroyObject : {true, false}) {
        SCOPED_TRACE(destroyObject ? "object destroyed" : "component destroyed");
        World world;
        auto& gauge = world.object.AddComponent<Gauge>();
        // The setters hold a bare pointer, which does not keep the component alive. Nothing but
        // the service's check of the target stops them from running after it is gone.
        Gauge* raw = &gauge;
        int completions = 0;
        // Setters that write into the target: run after it is freed, the sanitizer would catch them.
        world.tweens.To([raw] { return raw->weight; }, [raw](float v) { raw->weight = v; }, 1.0f, 1.0f)
            .SetTarget(gauge)
            .OnComplete([&] { ++completions; });
        // The target is set on the tween inside, not on the sequence. Losing it must drop the
        // whole sequence, so its completion step does not run either.
        world.tweens.CreateSequence()
            .AppendInterval(0.25f)
            .Append(world.tweens
                        .To([raw] { return raw->weight; }, [raw](float v) { raw->weight = v; }, 2.0f, 1.0f)
                        .SetTarget(gauge))
            .OnComplete([&] { ++completions; });
        // These two act on the transform, which outlives a destroyed gauge. In the component case
        // they would rightly finish and spoil the expected count of 0.
        if (destroyObject) {
            world.tweens.Scale(world.transform(), 2.0f, 1.0f).OnComplete([&] { ++completions; });
            world.tweens.Move(world.transform(), {1, 1, 1}, 1.0f).SetDelay(0.5f);
        }
        world.Run(0.5);
        EXPECT_TRUE(world.tweens.IsTweening(gauge));
        if (destroyObject)
            world.scene.Destroy(world.object);
        else
            world.scene.Destroy(gauge);
        // Long enough for each of the tweens to have reached its end, had it not been dropped.
        world.Run(2.0);
        EXPECT_EQ(world.tweens.ActiveCount(), 0);
        EXPECT_EQ(completions, 0);
        // The object can be asked about only in the case where it still exists.
        if (!destroyObject) {
            EXPECT_FALSE(world.tweens.IsTweening(world.object));
        }
    }
}

struct ThrowCase {
    const char* where;
    // A throw from OnUpdate or OnComplete comes after the value is set, so the end value still
    // arrives. A throw from the getter or setter prevents the write itself.
    bool throwingTweenEnds;  // still lands on its end value
};

TEST(TweenErrors, AnExceptionInATweenStepIsLoggedAndTheOthersGoOn) {
    const ThrowCase cases[] = {
        {"OnComplete", true}, {"OnUpdate", true}, {"setter", false}, {"getter", false}};
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.where);
        World world;
        Log::Capture log;
        const std::string where = c.where;
        // Holds its own copy of the text, so the copies handed to OnComplete and OnUpdate do not
        // depend on a local variable.
        auto boom = [where] { throw std::runtime_error("boom in " + where); };
        int completions = 0;
        // One ordinary tween is created before the throwing one and another after it. If an
        // exception ended the service's pass early, the later one would not complete and the count
        // would stay below 2.
        world.tweens.Scale(world.transform(), 2.0f, 0.5f).OnComplete([&] { ++completions; });
        float thrower = 0.0f;
        Tween tween = world.tweens.To(
            [&] {
                if (where == "getter") boom();
                return thrower;
            },
            [&](float v) {
                if (where == "setter") boom();
                thrower = v;
            },
            1.0f, 0.5f);
        if (where == "OnComplete") tween.OnComplete(boom);
        if (where == "OnUpdate") tween.OnUpdate(boom);
        world.Number(1.0f, 0.5f).OnComplete([&] { ++completions; });
        world.Run(1.0);
        EXPECT_TRUE(log.Contains("boom in " + where));
        EXPECT_EQ(completions, 2);
        EXPECT_EQ(world.values.number, 1.0f);
        EXPECT_EQ(thrower == 1.0f, c.throwingTweenEnds);
        // The throwing tween must be gone too in each of the four cases, not stay behind and throw
        // again in later frames.
        EXPECT_EQ(world.tweens.ActiveCount(), 0);
    }
}

TEST(TweenCallbacks, CallbacksMayKillOrCompleteTweensTheirOwnIncluded) {
    {
        SCOPED_TRACE("a tween kills itself in its update step");
        World world;
        int completions = 0;
        // Declared ahead of the assignment because the update step refers to the handle. The step
        // first runs in a later frame, when the handle is filled in.
        Tween self;
        self = world.Number(1.0f, 1.0f).OnUpdate([&] { self.Kill(); }).OnComplete([&] { ++completions; });
        world.Run(2.0);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(self.IsActive());
    }
    {
        SCOPED_TRACE("a tween completes itself in its update step");
        World world;
        int completions = 0;
        Tween self;
        self = world.Number(1.0f, 1.0f).OnUpdate([&] { self.Complete(); }).OnComplete([&] { ++completions; });
        // One frame of a 1 s tween is enough: the update step completes it on the spot, and the
        // completion step runs once even though the tween is in the middle of its own step.
        world.Run(kFrame);
        EXPECT_EQ(world.values.number, 1.0f);
        EXPECT_EQ(completions, 1);
    }
    {
        SCOPED_TRACE("a completion step kills the target's tweens, its own included, with completion");
        World world;
        std::vector<std::string> steps;
        // Completing the first tween completes the second from inside its step, and that one asks
        // for the same kill again. A tween already completing must not be completed again, or the
        // two steps would call each other without end.
        world.tweens.LocalMoveX(world.transform(), 1.0f, 0.25f).OnComplete([&] {
            steps.push_back("first");
            world.tweens.KillTarget(world.object, true);
        });
        world.tweens.Scale(world.transform(), 2.0f, 1.0f).OnComplete([&] {
            steps.push_back("second");
            world.tweens.KillTarget(world.object, true);
        });
        world.Run(0.25);
        EXPECT_EQ(steps, (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(world.transform().localScale(), Vector3(2.0f));
        EXPECT_EQ(world.tweens.ActiveCount(), 0);
    }
    {
        SCOPED_TRACE("a completion step kills a tween that runs after it in the same frame");
        World world;
        int completions = 0;
        Tween later;
        // Created first, so it runs first in the frame at 0.25 s, in which the scale tween would
        // take its last step. The kill must still stop that step.
        world.Number(1.0f, 0.25f).OnComplete([&] { later.Kill(); });
        later = world.tweens.Scale(world.transform(), 2.0f, 0.25f).OnComplete([&] { ++completions; });
        world.Run(1.0);
        EXPECT_EQ(completions, 0);
        // The last write was at 0.125 s, where out-quad gives 1 + 0.75 = 1.75, so the scale stays
        // short of 2.
        EXPECT_NE(world.transform().localScale(), Vector3(2.0f));
    }
}

TEST(TweenCallbacks, ATweenStartedInACompletionStepFirstRunsInTheNextFrame) {
    World world;
    Tween follower;
    // The new tween is created while the service is stepping its tweens. It must wait for the next
    // frame, or it would use up time that passed before it existed.
    world.tweens.Scale(world.transform(), 2.0f, 0.25f).OnComplete([&] {
        follower = world.tweens.Scale(world.transform(), 1.0f, 0.25f).SetEase(Ease::Linear);
    });
    world.Run(0.25);
    EXPECT_EQ(world.transform().localScale(), Vector3(2.0f)) << "the new tween has not moved yet";
    EXPECT_TRUE(follower.IsActive());
    // One frame is half of the new tween's 0.25 s, so the linear way from 2 to 1 stands at 1.5.
    // Had it also run in the frame that created it, it would be at 1 already.
    world.Run(kFrame);
    EXPECT_EQ(world.transform().localScale(), Vector3(1.5f));
    world.Run(kFrame);
    EXPECT_EQ(world.transform().localScale(), Vector3(1.0f));
}

TEST(TweenCallbacks, ZeroDurationCompletesAtTheFirstStep) {
    World world;
    int completions = 0;
    // The duration passed is -1, which counts as zero: the tween lands and completes in its first
    // frame.
    world.tweens.MoveX(world.transform(), -0.2f, -1.0f).OnComplete([&] { ++completions; });
    world.Run(kFrame);
    EXPECT_NEAR(world.transform().position().x, -0.2f, 1e-5f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace engine
