#pragma once
// AnimationClip: poses of named bones over time, written in code. Each bone has rotation keys (local
// rotations) and optionally position keys (local positions); a sample between two keys interpolates
// (slerp for rotations, lerp for positions). Times are in seconds from 0 to length(). A looping clip
// wraps, interpolating from its last key back to its first across the end; a clip that does not loop
// holds its last pose. Bone names are either humanoid bone names ("LeftUpperArm", see humanoid_rig.h)
// or names of transforms under the animated object.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

/// One bone's keys, kept sorted by time.
struct BoneCurve {
    struct RotationKey {
        float time;
        Quaternion value;
    };
    struct PositionKey {
        float time;
        Vector3 value;
    };
    std::string bone;
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = "", bool loop = true) : name_(std::move(name)), loop_(loop) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    /// Seconds; the time of the last key unless set. A clip with no keys, or only keys at 0, lasts 0 s.
    [[nodiscard]] float length() const { return length_ > 0.0f ? length_ : lastKeyTime_; }
    /// A length beyond the last key (a looping clip then blends back to its first key over the rest).
    /// Values below 0 are taken as 0 (length from the keys).
    void SetLength(float seconds) { length_ = seconds > 0.0f ? seconds : 0.0f; }

    /// Adds (or, at the same time, replaces) a key. Negative times are taken as 0.
    AnimationClip& AddRotationKey(std::string_view bone, float time, const Quaternion& localRotation);
    /// Same, from Euler angles in degrees (engine convention, see engine/math/math.h).
    AnimationClip& AddRotationKey(std::string_view bone, float time, const Vector3& localEulerDegrees);
    AnimationClip& AddPositionKey(std::string_view bone, float time, const Vector3& localPosition);

    [[nodiscard]] const std::vector<BoneCurve>& curves() const { return curves_; }

    /// Clip time for a play time: wrapped into [0, length) when looping, else clamped to [0, length].
    [[nodiscard]] float WrapTime(float time) const;
    /// The curve's rotation at clip time `time` (already wrapped); false when it has no rotation keys.
    [[nodiscard]] bool SampleRotation(const BoneCurve& curve, float time, Quaternion& out) const;
    [[nodiscard]] bool SamplePosition(const BoneCurve& curve, float time, Vector3& out) const;

private:
    BoneCurve& CurveFor(std::string_view bone);
    void NoteKeyTime(float time) {
        if (time > lastKeyTime_) lastKeyTime_ = time;
    }

    std::string name_;
    bool loop_;
    float length_ = 0.0f;
    float lastKeyTime_ = 0.0f;
    std::vector<BoneCurve> curves_;
};

}  // namespace engine
