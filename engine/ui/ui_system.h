#pragma once
// UiSystem: the scene's user interface as a whole. It knows the enabled canvases, takes the pointer
// for them (before the world: it is the input's Ui-priority consumer), tells the input script where
// UI objects are on the screen, and turns every canvas into quads for the renderer.
//
// The pointer: a press over a graphic that takes the pointer (see Graphic::raycastTarget and
// CanvasGroup) is the UI's — it never reaches the world — and goes to the UiPointerReceivers above
// that graphic (see ui_pointer_receiver.h); a press anywhere else is left to the world.
//
// The scene has one (UiSystem::Of adds it on first use; canvases do so when enabled). It attaches
// to the scene's Input when it is made, so add the Input first.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/quad_2d.h"

namespace engine {

class Canvas;
class Graphic;

class UiSystem : public SceneService, public PointerConsumer {
public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    static UiSystem& Of(Scene& scene);

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    /// Every enabled root canvas, back to front: sortingOrder, then hierarchy order.
    [[nodiscard]] std::vector<Canvas*> Canvases() const;
    /// Lays out every canvas; runs in each frame's Input phase, after the input.
    void LayOut();
    /// Hands the quads of every canvas to `sink`, back to front. The renderer calls this each frame.
    void Draw(QuadSink& sink);
    /// The topmost graphic that takes the pointer at a screen point, or nullptr.
    [[nodiscard]] Graphic* Raycast(const Vector2& screen);
    /// The centre of a UI object's rectangle in screen pixels (what `click NAME` presses); nothing
    /// for an object that is not under a canvas.
    [[nodiscard]] static std::optional<Vector2> ScreenPointOf(const GameObject& object);
    /// The object handling the press the UI holds now, or nullptr.
    [[nodiscard]] GameObject* pressedObject() const { return pressed_.get(); }

    bool OnPointerDown(const Vector2& screen) override;
    void OnPointerDrag(const Vector2& screen) override;
    void OnPointerUp(const Vector2& screen) override;

private:
    void AttachToInput();
    template <typename F>
    void Deliver(GameObject* handler, const char* step, F&& call);

    Scene& scene_;
    Input* input_ = nullptr;
    std::vector<Canvas*> canvases_;
    /// What Canvases() returns, in lists kept between calls.
    [[nodiscard]] const std::vector<Canvas*>& SortedCanvases() const;
    mutable std::vector<std::pair<Canvas*, std::vector<int>>> keyed_;
    mutable std::vector<Canvas*> sorted_;
    Ref<GameObject> pressed_;
    std::shared_ptr<UiSystem*> self_;  // watched by the input's locator, which may outlive us
};

}  // namespace engine
