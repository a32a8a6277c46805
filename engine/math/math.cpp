#include "engine/math/math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;  // fmod of a tiny negative can round up to 360
    return wrapped;
}

}  // namespace

Quaternion EulerToQuaternion(const Vector3& e) {
    const Quaternion rx = glm::angleAxis(glm::radians(e.x), Vector3(1, 0, 0));
    const Quaternion ry = glm::angleAxis(glm::radians(e.y), Vector3(0, 1, 0));
    const Quaternion rz = glm::angleAxis(glm::radians(e.z), Vector3(0, 0, 1));
    return ry * rx * rz;
}

Vector3 QuaternionToEuler(const Quaternion& q) {
    // Rotation matrix R = Ry * Rx * Rz; its row 1 / column 2 entries give x directly.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::abs(sinX) < 0.999999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold z into y
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Matrix4 ComposeTrs(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance) {
    return std::abs(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) <= tolerance;
}

}  // namespace engine
