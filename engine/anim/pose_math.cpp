/*
 * Computes rotations between directions and between poses, and keeps for one bone the rotation a
 * post-process starts from. Take runs before the bone is changed and Remember after, so the next
 * Take can tell its own result from a newly written pose.
 */
#include "engine/anim/pose_math.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < 1e-12f || toLength < 1e-12f) return {1.0f, 0.0f, 0.0f, 0.0f};
    const Vector3 f = from / fromLength;
    const Vector3 t = to / toLength;
    const float d = glm::dot(f, t);
    if (d >= 1.0f - 1e-7f) return {1.0f, 0.0f, 0.0f, 0.0f};
    if (d <= -1.0f + 1e-7f) {  // opposite: half a turn about any axis perpendicular to `from`
        // A `from` along X gives a zero cross product, which cannot be normalized; Y serves then.
        Vector3 axis = glm::cross(f, Vector3(1.0f, 0.0f, 0.0f));
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(f, Vector3(0.0f, 1.0f, 0.0f));
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    // (1 + d, f × t) is the wanted quaternion scaled by 2cos(half the angle), so normalizing
    // suffices: a right angle gives (1, axis), then (0.707, 0.707 axis).
    const Vector3 c = glm::cross(f, t);
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion SlerpShortest(const Quaternion& a, const Quaternion& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    Quaternion target = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        target = -b;
        cosTheta = -cosTheta;
    }
    // Near 1, sinTheta approaches zero and the division below would break down.
    if (cosTheta > 0.9995f)
        return glm::normalize(a + (target - a) * t);  // nearly equal: lerp is exact enough
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    return (a * std::sin((1.0f - t) * theta) + target * std::sin(t * theta)) / sinTheta;
}

void RotationBaseline::Take(Transform& bone) {
    if (hasWritten_ && SameBits(bone.localRotation(), written_))
        bone.SetLocalRotation(base_);
    else
        base_ = bone.localRotation();
}

void RotationBaseline::Remember(const Transform& bone) {
    written_ = bone.localRotation();
    hasWritten_ = true;
}

void RotationBaseline::Release(Transform& bone) {
    if (hasWritten_ && SameBits(bone.localRotation(), written_)) bone.SetLocalRotation(base_);
    hasWritten_ = false;
}

}  // namespace engine
