#pragma once
// ReachCheer: what a target marker ("LH", "RH", "LF" or "RF") shows while the body marker of its own
// limb ("LHSphere", ...) is inside it, beside the colour its TargetPoint gives that marker: a badge that
// pops and stays a little bigger, a glow, a burst of sparkles, and word to the pose's cheer (PoseCheer).
// It acts once a contact change, however long the marker stays. A pose set that is deactivated sends no
// exit, so disabling puts everything back at rest at once and tells the cheer the limb has left;
// otherwise the cheer would count a limb in place that is no longer shown. Other colliders change nothing.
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
