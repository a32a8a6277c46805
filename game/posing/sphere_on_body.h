#pragma once
// SphereOnBody: a body marker riding on a hand or foot ("LHSphere", ...). ShowBodySpheres makes it
// white and grows it to 0.18 in 0.6 s; HideBodySpheres shrinks it to nothing in 0.6 s (it stays
// active). Every enable makes it white too. The target markers (TargetPoint) colour it on contact.
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace game {

class SphereOnBody : public engine::Component {
public:
    /// The resting colour.
    engine::Material whiteMat;

    /// Handler of ShowBodySpheres; the level does not matter, the markers serve every pose set.
    void Show(int level);
    /// Handler of HideBodySpheres.
    void Hide();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void PutWhite();
};

}  // namespace game
