#pragma once
// The engine's showcase (`posedrop --demo`): a floor, a few lit shapes that turn, a field of
// instanced props with blob shadows, and the UI over it — a title, a button with a label that
// plays the click and counts, and an image whose radial fill sweeps round. It runs in a window or
// headless, like the game's scene; the scene gets an Input if it has none (the UI needs one).
#include "engine/core/scene.h"
#include "engine/math/math.h"

namespace app {

struct DemoOptions {
    /// Props in the field (the game's largest field holds 2 520).
    int propCount = 2520;
};

/// Builds the demo into `scene` (not loaded yet).
void BuildDemoScene(engine::Scene& scene, const DemoOptions& options);
void BuildDemoScene(engine::Scene& scene);

/// The colours the window test looks for: the shapes' materials and the button's image (the UI
/// draws unlit, so the button shows exactly this colour).
struct DemoLook {
    static constexpr engine::Vector4 kBoxColor{0.98f, 0.45f, 0.40f, 1.0f};
    static constexpr engine::Vector4 kSphereColor{0.30f, 0.66f, 0.98f, 1.0f};
    static constexpr engine::Vector4 kButtonColor{1.0f, 0.55f, 0.16f, 1.0f};
};

/// Names of the demo's UI objects: "Canvas", "Button" (its label "Label"), "Clicks" (the counter
/// text), "Sweep" (the radially filled image), "Title".

}  // namespace app
