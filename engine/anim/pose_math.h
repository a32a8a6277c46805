#pragma once
// Rotation helpers shared by the animator, the IK rig and the spring bone, and the baseline that lets a
// post-process (IK, spring bone) start every frame from the animated pose instead of its own last result.
#include "engine/math/math.h"

namespace engine {

class Transform;

/// The shortest rotation that turns direction `from` into direction `to` (any lengths but zero).
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
/// Spherical interpolation along the shorter arc (q and -q are the same rotation).
Quaternion SlerpShortest(const Quaternion& a, const Quaternion& b, float t);
/// Bit-for-bit equality of the four components: "nobody wrote this rotation since I did".
inline bool SameBits(const Quaternion& a, const Quaternion& b) {
    return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

/// The local rotation a post-process starts from, for one bone. Each frame Take() gives the bone its
/// base: when the bone still holds what the post-process wrote last frame (no animator rewrote it), the
/// base of last frame is restored; otherwise what the bone holds now (the animator's pose) is the new
/// base. Remember() records what the post-process wrote; Release() puts the base back when switching off.
class RotationBaseline {
public:
    void Take(Transform& bone);
    void Remember(const Transform& bone);
    void Release(Transform& bone);
    /// Forgets the last write: the next Take() keeps what the bone holds.
    void Forget() { hasWritten_ = false; }
    [[nodiscard]] const Quaternion& base() const { return base_; }

private:
    Quaternion base_{1.0f, 0.0f, 0.0f, 0.0f};
    Quaternion written_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasWritten_ = false;
};

}  // namespace engine
