#pragma once
// HumanoidRig: names the bone transforms of a humanoid character (a component on the character's root
// object). Bones are transforms of the character's hierarchy; the rig only points at them. Chest and
// neck are optional; the others are needed for a complete rig (IsComplete). The rest pose (each bone's
// local position and rotation) is remembered when the rig is created, or on CaptureRestPose.
// Clips address humanoid bones by the names HumanBoneName gives ("Hips", "LeftUpperArm", ...).
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};
inline constexpr int kHumanBoneCount = 17;

/// "Hips", "Spine", "Chest", "Neck", "Head", "LeftUpperArm", ... "RightFoot".
std::string_view HumanBoneName(HumanBone bone);
std::optional<HumanBone> HumanBoneFromName(std::string_view name);
/// Chest and Neck may be missing from a complete rig.
bool IsOptionalHumanBone(HumanBone bone);

struct BonePose {
    Vector3 localPosition{0.0f};
    Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class HumanoidRig : public Component {
public:
    HumanoidRig() = default;
    HumanoidRig(const HumanoidRig& other) = default;

    void SetBone(HumanBone bone, Transform* transform);
    /// The bone's transform, or nullptr when unset or destroyed.
    [[nodiscard]] Transform* GetBone(HumanBone bone) const { return bones_[Slot(bone)].get(); }
    /// Sets every unset bone to the first transform under this object (depth first) named after it
    /// ("Hips", "LeftUpperArm", ...). Returns how many bones are set afterwards.
    int AssignBonesByName();
    /// True when every bone but the optional ones is set.
    [[nodiscard]] bool IsComplete() const;

    /// Remembers the bones' local poses as the rest pose.
    void CaptureRestPose();
    /// Puts every bone back into the rest pose.
    void RestoreRestPose();
    [[nodiscard]] const BonePose& restPose(HumanBone bone) const { return rest_[Slot(bone)]; }

protected:
    void Awake() override;
    void RemapReferences(const CloneMap& map) override;

private:
    static size_t Slot(HumanBone bone) { return static_cast<size_t>(bone); }

    std::array<Ref<Transform>, kHumanBoneCount> bones_{};
    std::array<BonePose, kHumanBoneCount> rest_{};
    bool restCaptured_ = false;
};

}  // namespace engine
