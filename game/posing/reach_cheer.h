#pragma once
// ReachCheer: what a target marker ("LH", "RH", "LF" or "RF") shows when the body marker of its own limb
// ("LHSphere", …) reaches it, beside the colour its TargetPoint gives that marker. On the entry the
// `badge` parts pop (to 1.45) and stay a little bigger (`reachedScale`) while the marker is inside,
// the `glow` grows in behind them, the `sparkles` burst once and the `cheer` is told; on the exit all
// of it goes back to rest (scale 1, glow at 0) and the cheer is told again. Each contact change
// does it once, however long the marker stays. Disabling it, or deactivating its pose set (which
// sends no exit), puts the parts back at rest at once, stops their tweens and tells the cheer the
// limb is no longer in place. Other colliders, and markers with another name, change nothing.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/particles/particle_effect.h"
#include "engine/physics/trigger_receiver.h"
#include "game/core/game_component.h"
#include "game/posing/pose_cheer.h"

namespace game {

class ReachCheer : public GameComponent, public engine::TriggerReceiver {
public:
    ReachCheer();

    /// Set by the scene.
    std::vector<engine::Ref<engine::GameObject>> badge;
    engine::Ref<engine::GameObject> glow;
    engine::Ref<engine::ParticleEffect> sparkles;
    engine::Ref<PoseCheer> cheer;
    float reachedScale = 1.2f;

    /// The accepted body marker is inside now.
    [[nodiscard]] bool reached() const { return reached_; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Change(engine::Collider& other, bool inside);
    void Rest();

    int limb_ = -1;
    std::string sphereName_;
    bool reached_ = false;
};

}  // namespace game
