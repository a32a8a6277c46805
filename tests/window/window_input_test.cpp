// The window host's SDL events as the game sees them through engine::Input: mouse and touch in screen
// pixels from the bottom left, fingers counted, keys by name, closing and resizing the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/camera/screen.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "tests/window/gl_context.h"

namespace engine {
namespace {

// The window's side as a float, used to flip SDL's y, which grows downward, into the engine's,
// which grows upward. The finger positions expected below work out for a side of 64.
constexpr float kSize = static_cast<float>(testing::kWindowSize);

// Each test pushes synthetic events into SDL's queue, calls Frame() to have the window drain them
// into the scene's services, then reads Input, Screen or the window. Scene and services are new
// for each test, while the window comes from GlContext and the queue belongs to the whole process.
struct WindowInputFixture : ::testing::Test {
    Window* window = nullptr;
    Scene scene;
    Screen* screen = nullptr;
    Input* input = nullptr;

    void SetUp() override {
        window = testing::GlContext::Get();
        // The skip returns from SetUp and keeps the test body from running, so the null pointers
        // are never used.
        if (!window) GTEST_SKIP() << "no window here";
        // Events queued before the test, such as those from opening the window, would otherwise
        // arrive in its first Frame().
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        screen = &scene.AddService<Screen>(testing::kWindowSize, testing::kWindowSize);
        input = &scene.AddService<Input>(scene);
        scene.Load();
    }
    // SDL copies the event into its queue, so callers can pass a local. A failed assertion leaves
    // only this function; the test itself runs on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // The button's state field stays zero, so only the type tells a press from a release. `which`
    // names the source mouse; SDL_TOUCH_MOUSEID marks events SDL makes from touches.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // Positions are fractions of the window from the top left, not pixels as for the mouse.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // Only the keycode is filled in; the scancode stays zero, so the key has to be found by its
    // keycode.
    static void KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
    /// Takes the pushed events and runs a frame; false once the window was closed.
    bool Frame() {
        // Pumping comes first so that this frame's presses and releases are in Input when the
        // scene runs. The scene's frame runs even when the window was closed.
        const bool open = window->PumpEvents(input, screen);
        scene.Frame(1.0f / 60.0f);
        return open;
    }
};

TEST_F(WindowInputFixture, TheMouseArrivesInPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Frame();
    EXPECT_TRUE(input->GetMouseButtonDown());
    // With a side of 64, pixel (10, 20) becomes (10.5, 43.5).
    EXPECT_EQ(input->mousePosition(), Vector2(10.5f, kSize - 20.5f)) << "the centre of the pixel, y up";
    Mouse(SDL_MOUSEMOTION, 30, 0);
    Frame();
    EXPECT_TRUE(input->GetMouseButton());
    EXPECT_EQ(input->mousePosition(), Vector2(30.5f, kSize - 0.5f));
    Mouse(SDL_MOUSEBUTTONUP, 30, 0);
    Frame();
    EXPECT_TRUE(input->GetMouseButtonUp());
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(WindowInputFixture, FingersDriveThePointerAndTheTouchCount) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 60, 60, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch: ignored
    Frame();
    EXPECT_TRUE(input->GetMouseButtonDown());
    // 0.25 * 64 = 16 across, and (1 - 0.25) * 64 = 48 up from the bottom.
    EXPECT_EQ(input->mousePosition(), Vector2(16.0f, 48.0f));
    EXPECT_EQ(input->touchCount(), 1);

    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);  // the second finger does not move the pointer
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f);
    Frame();
    EXPECT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->mousePosition(), Vector2(32.0f, 16.0f));

    // Finger 8 stays down, so the pointer's release and the touch count are seen to change
    // separately.
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(input->GetMouseButtonUp()) << "the pointer's finger lifted";
    EXPECT_EQ(input->touchCount(), 1) << "one finger is still down";

    Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    Frame();
    EXPECT_EQ(input->touchCount(), 0);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    Frame();
    EXPECT_EQ(input->touchCount(), 1) << "with every finger gone the mouse counts as a touch again";
}

TEST_F(WindowInputFixture, KeysGoDownAndUpByNameWithoutRepeats) {
    KeyEvent(SDL_KEYDOWN, SDLK_a);
    KeyEvent(SDL_KEYDOWN, SDLK_F12);
    KeyEvent(SDL_KEYDOWN, SDLK_LEFT);
    KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK);  // not one of the game's keys: ignored
    Frame();
    EXPECT_TRUE(input->GetKeyDown(Key::A));
    EXPECT_TRUE(input->GetKeyDown(Key::F12));
    EXPECT_TRUE(input->GetKeyDown(Key::Left));
    // Sent a frame after the real press, when GetKeyDown should already have gone back to false.
    KeyEvent(SDL_KEYDOWN, SDLK_a, /*repeat=*/true);
    Frame();
    EXPECT_TRUE(input->GetKey(Key::A));
    EXPECT_FALSE(input->GetKeyDown(Key::A)) << "a held key's repeats are not new presses";
    KeyEvent(SDL_KEYUP, SDLK_a);
    Frame();
    EXPECT_TRUE(input->GetKeyUp(Key::A));
    EXPECT_TRUE(input->GetKey(Key::F12));
}

TEST_F(WindowInputFixture, F3TogglesTheFrameTimesAndStillReachesTheGame) {
    // The starting value is read, not assumed, because the window outlives the fixture; the second
    // real press at the end puts it back.
    const bool before = window->frameTimesShown();
    KeyEvent(SDL_KEYDOWN, SDLK_F3);
    Frame();
    EXPECT_NE(window->frameTimesShown(), before);
    EXPECT_TRUE(input->GetKeyDown(Key::F3));
    KeyEvent(SDL_KEYDOWN, SDLK_F3, /*repeat=*/true);
    KeyEvent(SDL_KEYUP, SDLK_F3);
    Frame();
    EXPECT_NE(window->frameTimesShown(), before) << "neither a repeat nor the release toggles";
    KeyEvent(SDL_KEYDOWN, SDLK_F3);
    Frame();
    EXPECT_EQ(window->frameTimesShown(), before);
}

TEST_F(WindowInputFixture, ResizingUpdatesTheScreenAndClosingEndsTheRun) {
    // A size the window does not have, so the match below shows that the event updated the screen.
    // The event carries no size of its own.
    screen->SetSize(1, 1);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Push(resized);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(screen->width(), window->drawableSize().first);
    EXPECT_EQ(screen->height(), window->drawableSize().second);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(Frame());
}

}  // namespace
}  // namespace engine
