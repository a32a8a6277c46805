/*
 * Rebuilds a mesh's normals from its triangles and measures its extent.
 */
#include "engine/camera/mesh.h"

#include <algorithm>

namespace engine {

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0.0f));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product's length is twice the triangle's area, so summing it unnormalized
        // weights large triangles more.
        const Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        const float length = glm::length(n);
        // A position with no usable triangle has a near-zero sum; dividing by it would give NaN,
        // so it points up.
        n = length > 1e-12f ? n / length : Vector3(0, 1, 0);
    }
    MarkChanged();
}

std::pair<Vector3, Vector3> Mesh::Bounds() const {
    if (positions.empty()) return {Vector3(0.0f), Vector3(0.0f)};
    Vector3 lo = positions.front(), hi = positions.front();
    for (const Vector3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

}  // namespace engine
