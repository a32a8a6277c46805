/*
 * Injected pointer, touch and key events collect in a queue and change the visible state only when
 * ProcessFrame drains it, once per Input phase. ProcessFrame runs the feeders, clears the
 * one-frame flags, lets go of keys tapped last frame, then passes each event to Apply, which
 * updates the state and calls the pointer consumers. captured_ ties a press to its drags and
 * release, and a new press, a release or RemoveConsumer resets it. ScreenPointOf stands apart from
 * this and maps an object to a screen point.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/input/pick_collider.h"

namespace engine {

Input::Input(Scene& scene) : scene_(scene) {
    // The hook captures this, so the object must stay at its address for as long as the scene may
    // run it.
    scene.AddPhaseHook(FramePhase::Input, "Input", [this] { ProcessFrame(); });
}

int Input::touchCount() const {
    // An injected 0 counts as injected: it reports no touches even while the pointer is held.
    if (injectedTouches_ >= 0) return injectedTouches_;
    return held_ ? 1 : 0;
}

bool Input::anyKeyDown() const {
    return std::any_of(keysDown_.begin(), keysDown_.end(), [](bool k) { return k; });
}

void Input::InjectPointerDown(const Vector2& screen) {
    queue_.push_back({Kind::Down, screen, 0});
}
void Input::InjectPointerMove(const Vector2& screen) {
    queue_.push_back({Kind::Move, screen, 0});
}
void Input::InjectPointerUp() {
    queue_.push_back({Kind::Up, {}, 0});
}
void Input::InjectTouchCount(int count) {
    queue_.push_back({Kind::Touches, {}, count});
}
void Input::InjectKeyDown(Key key) {
    queue_.push_back({Kind::KeyDown, {}, static_cast<int>(key)});
}
void Input::InjectKeyUp(Key key) {
    queue_.push_back({Kind::KeyUp, {}, static_cast<int>(key)});
}
void Input::InjectKeyPress(Key key) {
    // The release is planned when the press is applied, so that it comes the frame after that one.
    queue_.push_back({Kind::KeyPress, {}, static_cast<int>(key)});
}

void Input::AddConsumer(PointerConsumer& consumer, PointerPriority priority) {
    // Keeps each consumer listed once, so adding it again moves it to the new priority. This also
    // ends a capture it holds.
    RemoveConsumer(consumer);
    // Equal priorities keep the order they were added in: with entries at 0 and 10, a new Ui
    // consumer goes between them.
    const auto at = std::find_if(consumers_.begin(), consumers_.end(),
                                 [&](const Consumer& c) { return c.priority > priority; });
    consumers_.insert(at, {&consumer, priority});
}

void Input::RemoveConsumer(PointerConsumer& consumer) {
    std::erase_if(consumers_, [&](const Consumer& c) { return c.consumer == &consumer; });
    // Otherwise later drags would go through a pointer to a consumer that may be gone. The rest of
    // the press then reaches nobody.
    if (captured_ == &consumer) captured_ = nullptr;
}

void Input::ProcessFrame() {
    // Feeders run before the queue is taken, so what they inject is applied this frame.
    for (size_t i = 0; i < feeders_.size(); ++i) Guard(nullptr, "input feeder", feeders_[i]);
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    keysDown_.fill(false);
    keysUp_.fill(false);
    // Taps injected last frame go up now, before this frame's events.
    std::vector<Key> releases;
    // Emptied first, because key presses applied below add their releases for the next frame.
    releases.swap(releaseNextFrame_);
    for (const Key key : releases) {
        const auto k = static_cast<size_t>(key);
        // A tapped key already released by a KeyUp reports no second release.
        if (keys_[k]) keysUp_[k] = true;
        keys_[k] = false;
    }
    // Events that consumers inject while this batch is applied land in queue_ and wait for the
    // next frame.
    processing_.swap(queue_);
    queue_.clear();
    bool draggedThisFrame = false;
    for (const Event& event : processing_) {
        if (event.kind == Kind::Move && held_ && captured_) draggedThisFrame = true;
        Apply(event);
    }
    processing_.clear();
    // A held pointer drags every frame, moved or not (once a frame).
    if (held_ && captured_ && !draggedThisFrame) {
        // A press taken this frame without a later move also gets here: its consumer sees
        // OnPointerDown, then OnPointerDrag at the same position.
        PointerConsumer* c = captured_;
        Guard(nullptr, "pointer drag", [&] { c->OnPointerDrag(position_); });
    }
}

void Input::Apply(const Event& event) {
    switch (event.kind) {
        case Kind::Down: {
            position_ = event.position;
            if (held_) break;  // a second press without release: the first one holds
            held_ = true;
            pressedThisFrame_ = true;
            captured_ = nullptr;
            const std::vector<Consumer> consumers = consumers_;  // a consumer may add or remove others
            for (const Consumer& c : consumers) {
                bool taken = false;
                Guard(nullptr, "pointer press", [&] { taken = c.consumer->OnPointerDown(position_); });
                if (taken) {
                    captured_ = c.consumer;
                    break;
                }
            }
            break;
        }
        case Kind::Move:
            position_ = event.position;
            if (held_ && captured_) {
                PointerConsumer* c = captured_;
                Guard(nullptr, "pointer drag", [&] { c->OnPointerDrag(position_); });
            }
            break;
        case Kind::Up:
            if (!held_) break;
            held_ = false;
            // A press and release in one batch leave both frame flags true and held_ false.
            releasedThisFrame_ = true;
            if (PointerConsumer* c = captured_) {
                captured_ = nullptr;
                // The release carries no position of its own, so the consumer gets the last one
                // from a press or move.
                Guard(nullptr, "pointer release", [&] { c->OnPointerUp(position_); });
            }
            break;
        case Kind::Touches:
            injectedTouches_ = event.value;
            break;
        case Kind::KeyDown:
        case Kind::KeyPress: {
            const auto k = static_cast<size_t>(event.value);
            // Repeated downs of a held key do not report a new press.
            if (!keys_[k]) keysDown_[k] = true;
            keys_[k] = true;
            if (event.kind == Kind::KeyPress) releaseNextFrame_.push_back(static_cast<Key>(event.value));
            break;
        }
        case Kind::KeyUp: {
            const auto k = static_cast<size_t>(event.value);
            if (keys_[k]) keysUp_[k] = true;
            keys_[k] = false;
            break;
        }
    }
}

}  // namespace engine

namespace engine {

std::optional<Vector2> Input::ScreenPointOf(const GameObject& object) const {
    for (const Locator& locate : locators_)
        if (std::optional<Vector2> point = locate(object)) return point;
    const Camera* camera = Camera::main(scene_);
    if (!camera) return std::nullopt;
    const PickCollider* pick = object.GetComponent<PickCollider>();
    const Vector3 world = pick ? pick->worldCenter() : object.transform().position();
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // Points at zero depth or behind the camera are dropped; points beyond the screen's edges are
    // still returned.
    if (screen.z <= 0.0f) return std::nullopt;
    return Vector2(screen);
}

}  // namespace engine
