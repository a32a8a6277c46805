#pragma once
// The engine's showcase (`posedrop --demo`): a floor, a few lit shapes that turn, a field of
// instanced props with blob shadows, and the UI over it. It runs in a window or headless, like the
// game's scene.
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

/// What the window test looks for: the shapes' colours as set on their materials.
struct DemoLook {
    static constexpr engine::Vector4 kBoxColor{0.98f, 0.45f, 0.40f, 1.0f};
    static constexpr engine::Vector4 kSphereColor{0.30f, 0.66f, 0.98f, 1.0f};
};

}  // namespace app
