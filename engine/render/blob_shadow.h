#pragma once
// BlobShadow: a soft dark disc on the ground under its object, the casual stand-in for a cast
// shadow. The disc lies on the horizontal plane y = groundHeight below the object's position; it
// widens and fades as the object rises, and is gone once the object is `fadeHeight` above the
// ground (or below it).
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/render_world.h"

namespace engine {

class BlobShadow : public Component {
public:
    /// Radius in metres at ground contact; 0 takes it from the drawable on the same object (the
    /// larger half of its world bounds across x and z, one and a half times).
    float radius = 0.0f;
    /// World height of the surface the shadow falls on.
    float groundHeight = 0.0f;
    /// Darkness at the centre, 0 to 1.
    float opacity = 0.5f;
    /// Height above the ground at which the shadow has faded out.
    float fadeHeight = 6.0f;

    struct Disc {
        Vector3 center;
        float radius = 0.0f;
        float opacity = 0.0f;
    };
    /// The disc for the object's current pose; opacity 0 when nothing shows.
    [[nodiscard]] Disc ComputeDisc() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    ListSlot slot_;
};

}  // namespace engine
