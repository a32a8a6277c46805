#pragma once
// SphereOnBody: a body marker riding on a hand or foot ("LHSphere", ...). ShowBodySpheres makes it
// white and grows it to 0.18 in 0.6 s; HideBodySpheres shrinks it to nothing in 0.6 s (it stays
// active). Every enable makes it white too. The target markers (TargetPoint) colour it on contact.
#include "engine/render/material.h"
#include "game/core/game_component.h"

namespace game {

class SphereOnBody : public GameComponent {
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

private:
    void PutWhite();
};

}  // namespace game
