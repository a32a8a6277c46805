#pragma once
// Vector and rotation helpers on glm. Conventions, used by every module:
// - right-handed world, y up; a camera looks along its local -z;
// - angles in degrees; Euler angles (x, y, z) rotate about z first, then x, then y
//   (q = Ry * Rx * Rz), the order a level designer's pitch/yaw/roll expects;
// - screen pixels have their origin at the bottom left.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quaternion EulerToQuaternion(const Vector3& eulerDegrees);
/// Euler angles in degrees, each in [0, 360), of a rotation (the inverse of EulerToQuaternion).
Vector3 QuaternionToEuler(const Quaternion& rotation);
/// The translation-rotation-scale matrix.
Matrix4 ComposeTrs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
/// Linear interpolation of each component.
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
/// Same rotation (q and -q) within a tolerance on the dot product.
bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f);

}  // namespace engine
