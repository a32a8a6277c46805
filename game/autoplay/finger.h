#pragma once
// Finger: one finger on the screen, moved at a person's pace through the scene's input (the same
// Inject* calls the window and the input scripts use). It is put down, slides from point to point
// over a stated time (eased, a move injected every frame), stays down as long as its owner likes and
// is lifted; a tap is a short press and release. Nothing it does takes effect before the frame it is
// due in, so a gesture always spans real frames.
#include <deque>

#include "engine/input/input.h"
#include "engine/math/math.h"

namespace game {

class Finger {
public:
    /// How long a tap keeps the finger down.
    static constexpr double kTapSeconds = 0.1;

    /// Puts the finger down at `point` at `now` (a finger already down is lifted first).
    void Down(double now, const engine::Vector2& point);
    /// Slides the finger (down or not) from where it is now to `point` in `seconds`, starting when the
    /// gesture before it ends.
    void SlideTo(const engine::Vector2& point, double seconds);
    /// Lifts the finger when the gesture before it ends.
    void Up();
    /// A press at `point` and a release kTapSeconds later.
    void Tap(double now, const engine::Vector2& point);

    /// Injects what is due at `now`; called once a frame, in the input phase.
    void Feed(engine::Input& input, double now);
    /// True while a gesture has steps still to come.
    [[nodiscard]] bool busy() const { return !steps_.empty(); }
    [[nodiscard]] bool down() const { return down_; }
    /// Where the finger is (or was last).
    [[nodiscard]] const engine::Vector2& position() const { return position_; }
    /// Drops every step still to come and lifts the finger at the next Feed.
    void Cancel();

private:
    struct Step {
        enum class Kind { Down, Slide, Up } kind;
        engine::Vector2 to{0.0f};
        double seconds = 0.0;
        double at = -1.0;            // when it started (slides); -1 until then
        engine::Vector2 from{0.0f};  // where a slide started
    };
    std::deque<Step> steps_;
    engine::Vector2 position_{0.0f};
    bool down_ = false;
    bool liftNow_ = false;
    double notBefore_ = 0.0;
};

}  // namespace game
