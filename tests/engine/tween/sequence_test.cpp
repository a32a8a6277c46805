// Sequences: the order of their steps, placement of items, loops, kills and refused changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tween_service.h"
#include "tests/engine/tween/tween_test_world.h"

namespace engine {
namespace {

using tweentest::kFrame;
using tweentest::World;
using Steps = std::vector<std::string>;

TEST(Sequence, StepsRunInTimelineOrderBesideOtherTweens) {
    World world;
    Steps steps;
    // The returned callback runs long after note has returned, so it keeps its own copy of the
    // label. It refers to steps and world, which both outlive the run.
    auto note = [&](std::string what) {
        return [&steps, &world, what] {
            steps.push_back(std::to_string(world.scene.time().time()) + " " + what);
        };
    };
    // The scale tween is created before the sequence and also ends at 0.5 s, so its step must come
    // ahead of the callback placed at that time. Inside the sequence the move takes 0 to 0.25 s,
    // the interval lasts to 0.5 s and the value tween ends at 0.75 s.
    world.tweens.Scale(world.transform(), 2.0f, 0.5f).OnComplete(note("scale"));
    world.tweens.CreateSequence()
        .Append(world.tweens.LocalMoveX(world.transform(), 1.0f, 0.25f).OnComplete(note("move")))
        .AppendInterval(0.25f)
        .AppendCallback(note("callback"))
        .Append(world.Number(1.0f, 0.25f).OnComplete(note("value")))
        .OnComplete(note("sequence"));
    world.Run(2.0);
    // The times are multiples of the 1/8 s frame, which binary floating point holds exactly, so
    // comparing them as text is reliable.
    EXPECT_EQ(steps, (Steps{"0.250000 move", "0.500000 scale", "0.500000 callback", "0.750000 value",
                            "0.750000 sequence"}));
    EXPECT_EQ(world.transform().localPosition().x, 1.0f);
    EXPECT_EQ(world.values.number, 1.0f);
}

TEST(Sequence, ATweenInsideStartsFromItsValueWhenTheHeadReachesIt) {
    World world;
    world.tweens.CreateSequence().AppendInterval(0.5f).Append(world.Number(1.0f, 0.5f));
    world.Run(0.375);
    // The head is at 0.375 s, still inside the interval, so the tween has not read its start value
    // yet. Had it read 0 on creation, the last check would see 0.75 instead of 2.
    world.values.number = 5.0f;
    world.Run(0.375);
    EXPECT_FLOAT_EQ(world.values.number, 2.0f);  // from 5 towards 1, out-quad halfway: 3/4 of the way
}

TEST(Sequence, JoinAndInsertPlaceItemsOnTheTimeline) {
    World world;
    // Join starts the move together with the item appended before it, at 0 s, while Insert takes
    // an absolute time. The items therefore cover 0 to 0.5 s, 0 to 0.25 s and 1 to 1.25 s.
    Sequence sequence = world.tweens.CreateSequence()
                            .Append(world.tweens.Scale(world.transform(), 3.0f, 0.5f))
                            .Join(world.tweens.LocalMoveX(world.transform(), 4.0f, 0.25f))
                            .Insert(1.0f, world.Number(1.0f, 0.25f).SetEase(Ease::Linear));
    world.Run(0.25);
    EXPECT_EQ(world.transform().localPosition().x, 4.0f) << "joined: ran beside the scale";
    EXPECT_LT(world.transform().localScale().x, 3.0f);
    // The clock is now at 1.125 s, halfway through the inserted tween. One more frame reaches 1.25
    // s, where the last item ends and the sequence with it.
    world.Run(0.875);
    EXPECT_EQ(world.transform().localScale().x, 3.0f);
    EXPECT_FLOAT_EQ(world.values.number, 0.5f) << "inserted at 1 s";
    EXPECT_TRUE(sequence.IsActive());
    world.Run(kFrame);
    EXPECT_EQ(world.values.number, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
}

struct SequenceLoopCase {
    LoopType type;
    float xAfterThreeQuarters;  // 0.25 s into the second pass
    float end;
    int callbacks;  // the callback at the end of the timeline
};

TEST(Sequence, LoopsReplayTheTimeline) {
    // At 0.75 s both types are halfway through the second pass and read 0.5, one going out again
    // and one coming back. The end value and the callback count tell them apart.
    const SequenceLoopCase cases[] = {
        {LoopType::Restart, 0.5f, 1.0f, 2},
        {LoopType::Yoyo, 0.5f, 0.0f, 1},  // the turning point is passed once
    };
    for (const SequenceLoopCase& c : cases) {
        SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
        World world;
        // The expected values assume a start at x = 0, so the object is put there before the
        // sequence first runs.
        world.transform().SetLocalPosition(Vector3(0.0f));
        int callbacks = 0, completions = 0;
        world.tweens.CreateSequence()
            .Append(world.tweens.LocalMoveX(world.transform(), 1.0f, 0.5f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completions; });
        world.Run(0.75);
        EXPECT_EQ(world.transform().localPosition().x, c.xAfterThreeQuarters);
        world.Run(0.25);
        EXPECT_EQ(world.transform().localPosition().x, c.end);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(completions, 1);
    }
}

TEST(Sequence, KilledByTheTargetOfATweenInside) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "not completing");
        World world;
        Steps steps;
        // The first item moves the object, and that is enough for a kill by target to take the
        // whole sequence, including the callback and the value tween that have not begun.
        Sequence sequence = world.tweens.CreateSequence()
                                .Append(world.tweens.LocalMoveX(world.transform(), 1.0f, 0.5f))
                                .AppendCallback([&] { steps.push_back("callback"); })
                                .Append(world.Number(1.0f, 0.5f))
                                .OnComplete([&] { steps.push_back("sequence"); });
        world.Run(0.25);
        EXPECT_TRUE(world.tweens.IsTweening(world.object));
        // The sequence counts as one, not once per item. With completion, the remaining items are
        // carried out in order before the sequence's own completion step.
        EXPECT_EQ(world.tweens.KillTarget(world.object, complete), 1);
        world.Run(1.0);
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_EQ(steps, complete ? (Steps{"callback", "sequence"}) : Steps{});
        EXPECT_EQ(world.values.number, complete ? 1.0f : 0.0f);
    }
}

TEST(Sequence, ACallbackMayKillItsOwnSequence) {
    World world;
    Steps steps;
    // The handle is declared first so that the callback can refer to it. It is filled in by the
    // assignment below, well before the callback runs at 0.25 s.
    Sequence sequence;
    sequence = world.tweens.CreateSequence()
                   .AppendInterval(0.25f)
                   .AppendCallback([&] {
                       steps.push_back("callback");
                       sequence.Kill();
                   })
                   .AppendCallback([&] { steps.push_back("after"); })
                   .Append(world.Number(1.0f, 0.25f))
                   .OnComplete([&] { steps.push_back("sequence"); });
    world.Run(1.0);
    // The second callback sits at the same 0.25 s as the first, so the kill has to take effect
    // between two items of one frame, not at the next frame.
    EXPECT_EQ(steps, Steps{"callback"});
    EXPECT_EQ(world.values.number, 0.0f);
    EXPECT_EQ(world.tweens.ActiveCount(), 0);
}

TEST(Sequence, ChangesThatCannotBeHonouredAreLoggedAndIgnored) {
    World world;
    Log::Capture log;
    Sequence running = world.tweens.CreateSequence().Append(world.Number(1.0f, 1.0f));
    Tween runningTween = world.tweens.Scale(world.transform(), 2.0f, 1.0f);
    Tween inside = world.tweens.LocalMoveX(world.transform(), 1.0f, 1.0f);
    Sequence holder = world.tweens.CreateSequence().Append(inside);
    // One frame is enough to start the three that were just created. The refusals below depend on
    // that, since the same calls are accepted before the first run.
    world.Run(kFrame);

    running.AppendCallback([] {});
    EXPECT_TRUE(log.Contains("AppendCallback on a sequence that has started running"));
    Sequence fresh = world.tweens.CreateSequence();
    // The target sequence is new and could still take items, so the refusal comes from the state
    // of the tween passed in.
    fresh.Append(runningTween);
    EXPECT_TRUE(log.Contains("Append ignored: the tween is already running"));
    fresh.Append(holder);
    EXPECT_TRUE(log.Contains("sequences cannot be nested"));
    inside.Kill();
    EXPECT_TRUE(log.Contains("Kill of a tween inside a sequence is ignored"));
    EXPECT_TRUE(inside.IsActive()) << "a tween inside lives as long as its sequence";

    // The clock passes the 1 s durations. The end values show that the refused calls left the
    // running tweens and the holder undisturbed.
    world.Run(1.0);
    EXPECT_EQ(world.values.number, 1.0f);
    EXPECT_EQ(world.transform().localScale(), Vector3(2.0f));
    EXPECT_EQ(world.transform().localPosition().x, 1.0f);
    // Its handle goes dead together with the sequence that holds it, although the earlier Kill had
    // no effect.
    EXPECT_FALSE(inside.IsActive());
}

}  // namespace
}  // namespace engine
