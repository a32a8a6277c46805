/*
 * Maps the bones of a humanoid to transforms in the hierarchy and remembers a rest pose for them.
 * Bones are set by hand or found by object name, and both ways go through SetBone. The rest pose
 * is captured in Awake at the latest, and RestoreRestPose writes it back to the bones that are
 * assigned.
 */
#include "engine/anim/humanoid_rig.h"

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

// Indexed by the HumanBone value, so the order must match the enum. AssignBonesByName also
// searches for objects with exactly these names.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

// Tests a child, then everything below it, then its next sibling; the first match wins. The
// starting transform itself is not tested.
Transform* FindDepthFirst(Transform& from, std::string_view name) {
    for (Transform* child : from.children()) {
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindDepthFirst(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
    const auto index = static_cast<size_t>(bone);
    return index < kNames.size() ? kNames[index] : std::string_view("?");
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

bool IsOptionalHumanBone(HumanBone bone) {
    return bone == HumanBone::Chest || bone == HumanBone::Neck;
}

void HumanoidRig::SetBone(HumanBone bone, Transform* transform) {
    bones_[Slot(bone)] = transform;
    // A bone assigned after the capture takes its current local pose as rest, as the slot would
    // otherwise keep values that are not its own. Clearing a bone leaves the old entry, which
    // restoring skips.
    if (restCaptured_ && transform)
        rest_[Slot(bone)] = {transform->localPosition(), transform->localRotation()};
}

int HumanoidRig::AssignBonesByName() {
    int count = 0;
    for (size_t i = 0; i < bones_.size(); ++i) {
        // Bones already assigned are kept, and they count toward the result.
        if (!bones_[i]) {
            if (Transform* found = FindDepthFirst(transform(), kNames[i]))
                SetBone(static_cast<HumanBone>(i), found);
        }
        if (bones_[i]) ++count;
    }
    return count;
}

bool HumanoidRig::IsComplete() const {
    // A missing chest or neck is accepted; any other empty slot makes the rig incomplete.
    for (size_t i = 0; i < bones_.size(); ++i)
        if (!bones_[i] && !IsOptionalHumanBone(static_cast<HumanBone>(i))) return false;
    return true;
}

void HumanoidRig::CaptureRestPose() {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (const Transform* bone = bones_[i].get())
            rest_[i] = {bone->localPosition(), bone->localRotation()};
    restCaptured_ = true;
}

void HumanoidRig::RestoreRestPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (Transform* bone = bones_[i].get()) {
            bone->SetLocalPosition(rest_[i].localPosition);
            bone->SetLocalRotation(rest_[i].localRotation);
        }
    }
}

void HumanoidRig::Awake() {
    // A rest pose captured before Awake is kept, so later posing does not replace it.
    if (!restCaptured_) CaptureRestPose();
}

void HumanoidRig::RemapReferences(const CloneMap& map) {
    for (Ref<Transform>& bone : bones_) bone.Remap(map);
}

}  // namespace engine
