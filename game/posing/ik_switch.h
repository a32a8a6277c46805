#pragma once
// IKSwitch: on the character; blends its IK rig in and out whenever SetIKWeight is broadcast.
//
// Each SetIKWeight starts a 1 s in-out cubic tween of the rig's overall position weight toward the
// payload, from the weight current when the tween starts. A tween already running is not stopped: two
// calls within 1 s run side by side and the later one, which ends later, decides the final weight.
// The tweens target the character's own transform (they go when it is destroyed). The rig is read
// through `playerIK` at every step, so a SetIKWeight that arrives before the first frame (the start
// button's, at load) still reaches the rig taken before that frame.
#include "engine/anim/full_body_biped_ik.h"
#include "engine/core/ref.h"
#include "game/core/game_component.h"

namespace game {

class IKSwitch : public GameComponent {
public:
    IKSwitch();
    /// Handler of SetIKWeight: tweens the IK weight to `ikWeight` (0 or 1) over 1 s.
    void ChengIKWeight(int ikWeight);

    engine::Ref<engine::FullBodyBipedIK> playerIK;

protected:
    void Awake() override;
    void Start() override;

private:
    // The rig's solver; throws a readable error (which ends the tween) when the rig is missing.
    [[nodiscard]] engine::IKSolverFullBodyBiped& Solver() const;
};

}  // namespace game
