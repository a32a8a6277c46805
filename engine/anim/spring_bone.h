#pragma once
// SpringBone: secondary motion on a chain of bones (a tail, hair, a strap). The chain is this object and
// its descendants, depth first, or the configured `bones`, listed from the root of the chain outward.
// A bone with a child in the chain aims at a particle: the particle is pulled toward where the child
// sits in the animated pose (stiffness), loses speed (damping), is pulled by gravity, and stays at the
// bone's length from the bone. So the chain lags behind movement and settles back into the animated pose
// (sagging a little under gravity). Time is the frame's scaled time, cut to `maxDeltaTime` and run in
// substeps of at most 1/120 s, so a long frame stays stable. Like the IK rig, each step starts from the
// animated pose and only the bones' local rotations change. Disabling the component puts the animated
// pose back; enabling it starts the particles at rest in the current pose.
#include <cstdint>
#include <vector>

#include "engine/anim/pose_math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class SpringBone : public Component {
public:
    SpringBone() = default;
    /// A copy takes the settings; its particles start at rest.
    SpringBone(const SpringBone& other);

    float stiffness = 60.0f;  // 1/s², pull toward the animated pose
    float damping = 8.0f;     // 1/s, loss of speed
    Vector3 gravity{0.0f};    // m/s², world space
    float maxDeltaTime = 0.1f;
    /// The chain; empty: this object and its descendants. Rebuild() after changing it on an enabled bone.
    std::vector<Ref<Transform>> bones;

    /// One step of `deltaTime` seconds. The AnimationSystem calls it each frame after the IK rigs.
    void Step(float deltaTime);
    /// Finds the chain again and starts its particles at rest.
    void Rebuild();
    /// Starts the particles at rest in the current pose (after a teleport, say).
    void ResetMotion() { resetMotion_ = true; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    friend class AnimationSystem;  // reads the creation stamp
    struct Node {
        Ref<Transform> bone;
        Ref<Transform> tail;  // the bone's child in the chain; null: not simulated
        RotationBaseline baseline;
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
    };
    void CollectChain(Transform& from, std::vector<Transform*>& out) const;

    std::vector<Node> nodes_;
    bool built_ = false;
    bool resetMotion_ = true;
    uint64_t stamp_ = 0;
};

}  // namespace engine
