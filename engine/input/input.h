#pragma once
// Input: the pointer (mouse on desktop, the first touch on a phone), the touch count and the keys.
// Everything arrives through Inject* — the window host from SDL events, the input script, tests and
// the autoplay player alike — and is applied in the frame's Input phase, in the order injected.
//
// Pointer routing: consumers (the UI canvas first, then the world's pick colliders) are asked in
// priority order whether they take a press; the one that takes it gets the drags (every frame while
// the pointer is held, also when it did not move) and the release, wherever the pointer then is.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/key.h"
#include "engine/math/math.h"

namespace engine {

/// Something that can take a press of the pointer.
class PointerConsumer {
public:
    virtual ~PointerConsumer() = default;
    /// True when it takes this press; it then receives the drags and the release.
    virtual bool OnPointerDown(const Vector2& screen) = 0;
    virtual void OnPointerDrag(const Vector2& screen) = 0;
    virtual void OnPointerUp(const Vector2& screen) = 0;
};

/// Lower values are asked first.
enum class PointerPriority { Ui = 0, World = 10 };

class Input : public SceneService {
public:
    explicit Input(Scene& scene);

    /// The scene's input, or nullptr when it has none.
    static Input* Find(const Scene& scene) { return scene.GetService<Input>(); }

    // --- state, as of this frame ---
    [[nodiscard]] Vector2 mousePosition() const { return position_; }
    [[nodiscard]] bool GetMouseButton() const { return held_; }
    [[nodiscard]] bool GetMouseButtonDown() const { return pressedThisFrame_; }
    [[nodiscard]] bool GetMouseButtonUp() const { return releasedThisFrame_; }
    /// Fingers on the screen: what was injected with InjectTouchCount (1 while the pointer is held
    /// when nothing was injected, else 0).
    [[nodiscard]] int touchCount() const;
    [[nodiscard]] bool GetKey(Key key) const { return keys_[static_cast<size_t>(key)]; }
    [[nodiscard]] bool GetKeyDown(Key key) const { return keysDown_[static_cast<size_t>(key)]; }
    [[nodiscard]] bool GetKeyUp(Key key) const { return keysUp_[static_cast<size_t>(key)]; }
    [[nodiscard]] bool anyKeyDown() const;

    // --- injection ---
    void InjectPointerDown(const Vector2& screen);
    void InjectPointerMove(const Vector2& screen);
    void InjectPointerUp();
    /// The touch count from now on; a negative count returns to the default rule.
    void InjectTouchCount(int count);
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    /// Key down and, in the next frame, up: a tap.
    void InjectKeyPress(Key key);

    // --- routing ---
    void AddConsumer(PointerConsumer& consumer, PointerPriority priority);
    void RemoveConsumer(PointerConsumer& consumer);

    /// Applies the queued input; the scene calls this in its Input phase.
    void ProcessFrame();
    /// `feed` runs at the start of each Input phase, before the queue is applied (the input script
    /// injects what is due there).
    void AddFeeder(std::function<void()> feed) { feeders_.push_back(std::move(feed)); }

    /// Where an object is on the screen, for scripted clicks: the first locator that knows it (the
    /// UI adds one for its rects), else its pick collider's centre or its position seen through the
    /// main camera; nothing when it is behind the camera or there is no camera.
    using Locator = std::function<std::optional<Vector2>(const GameObject&)>;
    void AddLocator(Locator locator) { locators_.push_back(std::move(locator)); }
    [[nodiscard]] std::optional<Vector2> ScreenPointOf(const GameObject& object) const;

private:
    enum class Kind { Down, Move, Up, Touches, KeyDown, KeyUp, KeyPress };
    struct Event {
        Kind kind;
        Vector2 position;
        int value;
    };
    struct Consumer {
        PointerConsumer* consumer;
        PointerPriority priority;
    };
    void Apply(const Event& event);

    Scene& scene_;
    std::vector<std::function<void()>> feeders_;
    std::vector<Locator> locators_;
    std::vector<Event> queue_;
    std::vector<Event> processing_;
    std::vector<Key> releaseNextFrame_;
    std::vector<Consumer> consumers_;
    PointerConsumer* captured_ = nullptr;
    Vector2 position_{0.0f};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    int injectedTouches_ = -1;
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysDown_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysUp_{};
};

}  // namespace engine
