/*
 * Plays a queue of press, slide and release steps into the input, one pointer change per frame.
 * The gesture calls append steps; Feed consumes them from the front, and down_ and position_
 * change there, not when a gesture is asked for. Cancel empties the queue and leaves a flag that
 * Feed serves before anything else.
 */
#include "game/autoplay/finger.h"

#include <algorithm>

namespace game {

void Finger::Down(double now, const engine::Vector2& point) {
    // A press still waiting in the queue counts as well as one already made, because down_ lags
    // behind the queue.
    if (down_ || (!steps_.empty() && steps_.back().kind != Step::Kind::Up)) Up();
    notBefore_ = std::max(notBefore_, now);
    steps_.push_back({Step::Kind::Down, point});
}

void Finger::SlideTo(const engine::Vector2& point, double seconds) {
    steps_.push_back({Step::Kind::Slide, point, std::max(seconds, 0.0)});
}

void Finger::Up() {
    steps_.push_back({Step::Kind::Up});
}

void Finger::Tap(double now, const engine::Vector2& point) {
    Down(now, point);
    SlideTo(point, kTapSeconds);
    Up();
}

void Finger::Cancel() {
    steps_.clear();
    liftNow_ = down_;
}

void Finger::Feed(engine::Input& input, double now) {
    if (liftNow_) {
        input.InjectPointerUp();
        down_ = liftNow_ = false;
        return;
    }
    if (now < notBefore_) return;
    // One step that changes the pointer a frame: a press, a move or a release always lands in a frame
    // of its own, as a finger's would.
    while (!steps_.empty()) {
        Step& step = steps_.front();
        switch (step.kind) {
            case Step::Kind::Down:
                position_ = step.to;
                input.InjectPointerDown(position_);
                down_ = true;
                steps_.pop_front();
                return;
            case Step::Kind::Up:
                input.InjectPointerUp();
                down_ = false;
                steps_.pop_front();
                return;
            case Step::Kind::Slide: {
                // The slide's clock starts at the first Feed that reaches it, so time spent on
                // earlier steps does not shorten it.
                if (step.at < 0.0) {
                    step.at = now;
                    step.from = position_;
                }
                const double t =
                    step.seconds > 0.0 ? std::clamp((now - step.at) / step.seconds, 0.0, 1.0) : 1.0;
                // Eased in and out, as a hand starts and stops.
                const float eased = static_cast<float>(t * t * (3.0 - 2.0 * t));
                // At t = 0.25 the eased share is 0.0625 × 2.5, about 0.16 of the way.
                position_ = step.from + (step.to - step.from) * eased;
                input.InjectPointerMove(position_);
                if (t >= 1.0) steps_.pop_front();
                return;
            }
        }
    }
}

}  // namespace game
