// Pointer routing through Input: who gets the press, the drags and the release; the touch count;
// keys that go down this frame.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "tests/engine/input/pointer_journal.h"

namespace engine {
namespace {

using testing::PointerJournal;
using testing::RecordingConsumer;

// One journal is shared by the consumers of a test, so its text shows the order of calls between
// them as well as within one. The scene is declared before input, whose initialiser adds the
// service to it.
class PointerRouting : public ::testing::Test {
protected:
    // Tests inject first and then run a frame, after which the journal and the button, key and
    // touch states are read.
    void Frame() { scene.Frame(0.1f); }

    PointerJournal journal;
    Scene scene;
    Input& input = scene.AddService<Input>(scene);
};

TEST_F(PointerRouting, PressDragsAndReleaseReachOnlyTheConsumerThatTookThePress) {
    // The last argument tells whether the consumer takes a press offered to it. Consumers of equal
    // priority are asked in the order they were added, so b takes the press and c is not asked.
    RecordingConsumer declines(journal, "a", false), takes(journal, "b", true), later(journal, "c", true);
    input.AddConsumer(declines, PointerPriority::World);
    input.AddConsumer(takes, PointerPriority::World);
    input.AddConsumer(later, PointerPriority::World);
    scene.Load();

    input.InjectPointerDown({10, 20});
    Frame();
    EXPECT_EQ(journal.Take(), "a:down(10,20) b:down(10,20) b:drag(10,20)");
    Frame();  // held, not moved: still a drag
    EXPECT_EQ(journal.Take(), "b:drag(10,20)");
    Frame();
    EXPECT_EQ(journal.Take(), "b:drag(10,20)");
    input.InjectPointerMove({30, 40});
    Frame();
    EXPECT_EQ(journal.Take(), "b:drag(30,40)");
    input.InjectPointerMove({500, 1100});  // far from where it was pressed
    // The move and the release share a frame: the holder first gets a drag to the new position,
    // then the release there, however far that is from the press.
    input.InjectPointerUp();
    Frame();
    EXPECT_EQ(journal.Take(), "b:drag(500,1100) b:up(500,1100)");
    input.InjectPointerMove({50, 50});
    Frame();
    EXPECT_EQ(journal.Take(), "") << "after the release nobody is dragged";
}

TEST_F(PointerRouting, UiConsumersAreAskedBeforeTheWorld) {
    struct Case {
        bool uiTakes;
        const char* press;
        const char* release;
    };
    const Case cases[] = {
        {true, "ui:down(5,5) ui:drag(5,5)", "ui:up(5,5)"},
        {false, "ui:down(5,5) world:down(5,5) world:drag(5,5)", "world:up(5,5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uiTakes ? "the UI takes the press" : "the UI lets it through");
        // A new scene for each case keeps the consumers of the previous one out of the routing.
        // The fixture's journal is shared, which works because Take empties it.
        Scene s;
        Input& in = s.AddService<Input>(s);
        RecordingConsumer world(journal, "world", true), ui(journal, "ui", c.uiTakes);
        in.AddConsumer(world, PointerPriority::World);  // added first, asked second
        in.AddConsumer(ui, PointerPriority::Ui);
        s.Load();
        in.InjectPointerDown({5, 5});
        s.Frame(0.1f);
        EXPECT_EQ(journal.Take(), c.press);
        in.InjectPointerUp();
        s.Frame(0.1f);
        EXPECT_EQ(journal.Take(), c.release);
    }
}

TEST_F(PointerRouting, APressNobodyTakesGoesNowhere) {
    RecordingConsumer ui(journal, "ui", false), world(journal, "world", false);
    input.AddConsumer(ui, PointerPriority::Ui);
    input.AddConsumer(world, PointerPriority::World);
    scene.Load();

    input.InjectPointerDown({1, 2});
    Frame();
    EXPECT_EQ(journal.Take(), "ui:down(1,2) world:down(1,2)");
    // The button state follows the pointer and not the routing: it is held, moves and goes up as
    // usual although no consumer took the press.
    EXPECT_TRUE(input.GetMouseButton());
    input.InjectPointerMove({3, 4});
    Frame();
    Frame();
    input.InjectPointerUp();
    Frame();
    EXPECT_EQ(journal.Take(), "") << "no drags and no release for a press nobody took";
    EXPECT_EQ(input.mousePosition(), Vector2(3, 4));
    EXPECT_TRUE(input.GetMouseButtonUp());
}

TEST_F(PointerRouting, AConsumerRemovedWhileHoldingGetsNothingMore) {
    RecordingConsumer taker(journal, "t", true);
    input.AddConsumer(taker, PointerPriority::World);
    scene.Load();
    input.InjectPointerDown({1, 1});
    Frame();
    // Empties the journal, so that the last check sees only what arrives after the consumer is
    // removed.
    journal.Take();
    // Removal in the middle of a press ends the delivery without a closing release, so a consumer
    // cannot count on getting one after it has been removed.
    input.RemoveConsumer(taker);
    Frame();
    input.InjectPointerUp();
    Frame();
    EXPECT_EQ(journal.Take(), "");
}

// The button state of each frame, as "held down up" flags, with what was injected before it.
TEST_F(PointerRouting, ButtonStateTellsThePressAndReleaseFramesApart) {
    scene.Load();
    struct Step {
        // The lambdas capture nothing, which is what lets them convert to a plain function
        // pointer; each receives the Input as its argument.
        void (*inject)(Input&);
        bool held, down, up;
    };
    // The steps run on one scene and build on one another, so a row cannot be moved or removed
    // alone. In the last row press and release share a frame: both flags are set, while held is
    // false because it tells the state at the end of the frame.
    const Step steps[] = {
        {[](Input&) {}, false, false, false},
        {[](Input& in) {
             in.InjectPointerDown({1, 1});
         },
         true, true, false},
        {[](Input&) {}, true, false, false},
        {[](Input& in) {
             in.InjectPointerDown({2, 2});
         },
         true, false, false},  // a second press holds on
        {[](Input& in) { in.InjectPointerUp(); }, false, false, true},
        {[](Input&) {}, false, false, false},
        {[](Input& in) { in.InjectPointerUp(); }, false, false, false},  // a release without a press
        {[](Input& in) {
             in.InjectPointerDown({3, 3});
             in.InjectPointerUp();
         },
         false, true, true},  // a click within one frame
    };
    int frame = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "frame " << ++frame);
        step.inject(input);
        Frame();
        EXPECT_EQ(input.GetMouseButton(), step.held);
        EXPECT_EQ(input.GetMouseButtonDown(), step.down);
        EXPECT_EQ(input.GetMouseButtonUp(), step.up);
    }
}

TEST_F(PointerRouting, TouchCountIsTheInjectedOneElseOneWhileHeld) {
    scene.Load();
    struct Step {
        void (*inject)(Input&);
        int touches;
    };
    // An injected count of 0 or more overrides the button, and -1 removes the override. So 2
    // survives the release, and the injected 0 stays 0 although the next step presses again. That
    // press is still held when -1 arrives, which gives 1, and the last release gives 0. The rows
    // depend on their order.
    const Step steps[] = {
        {[](Input&) {}, 0},
        {[](Input& in) {
             in.InjectPointerDown({1, 1});
         },
         1},
        {[](Input& in) { in.InjectTouchCount(2); }, 2},
        {[](Input& in) { in.InjectPointerUp(); }, 2},  // injected counts stay until changed
        {[](Input& in) { in.InjectTouchCount(0); }, 0},
        {[](Input& in) {
             in.InjectPointerDown({1, 1});
         },
         0},
        {[](Input& in) { in.InjectTouchCount(-1); }, 1},  // back to the default rule
        {[](Input& in) { in.InjectPointerUp(); }, 0},
    };
    int frame = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "frame " << ++frame);
        step.inject(input);
        Frame();
        EXPECT_EQ(input.touchCount(), step.touches);
    }
}

TEST_F(PointerRouting, AKeyIsDownInItsFirstFrameOnly) {
    scene.Load();
    input.InjectKeyDown(Key::Space);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.anyKeyDown());
    // anyKeyDown is true for the frame, yet the flag belongs to the one key: another key stays up.
    EXPECT_FALSE(input.GetKeyDown(Key::A));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space)) << "held until it goes up";
    EXPECT_FALSE(input.anyKeyDown());
    input.InjectKeyDown(Key::Space);  // a repeat while held is no new press
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    // The up flag lasts a single frame, like the down flag, and the key no longer counts as held
    // in that frame.
    input.InjectKeyUp(Key::Space);
    Frame();
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
}

TEST_F(PointerRouting, AKeyPressGoesUpTheNextFrame) {
    scene.Load();
    // One call covers both halves: the key is down and held in the first frame, goes up in the
    // second without another injection, and the up flag is gone in the third.
    input.InjectKeyPress(Key::P);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::P));
    EXPECT_TRUE(input.GetKey(Key::P));
    Frame();
    EXPECT_FALSE(input.GetKey(Key::P));
    EXPECT_TRUE(input.GetKeyUp(Key::P));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::P));
    input.InjectKeyPress(Key::P);  // and it can be pressed again
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::P));
}

}  // namespace
}  // namespace engine
