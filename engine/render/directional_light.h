#pragma once
// DirectionalLight: sunlight along its object's forward direction (local -z). The renderer uses the
// first enabled one; with none, the scene is lit by the ambient light alone.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class DirectionalLight : public Component {
public:
    /// RGB from 0 to 1, times the intensity.
    Vector3 color{1.0f, 0.97f, 0.92f};
    float intensity = 0.72f;

    /// The direction the light travels, unit length, in world space.
    [[nodiscard]] Vector3 direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
