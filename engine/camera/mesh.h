#pragma once
// Mesh: triangles in memory (positions, normals, texture coordinates, indices), the shape that
// renderers draw and that convex mesh colliders are built from. Code that changes a mesh after it
// was shown calls MarkChanged(), so that the renderer uploads it again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;   // empty, or one per position
    std::vector<Vector2> uvs;       // empty, or one per position
    std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from outside

    [[nodiscard]] size_t triangleCount() const { return indices.size() / 3; }
    /// True when every index names a position and normals and uvs, if any, match the positions.
    [[nodiscard]] bool IsValid() const {
        if (indices.size() % 3 != 0) return false;
        for (const uint32_t i : indices)
            if (i >= positions.size()) return false;
        return (normals.empty() || normals.size() == positions.size()) &&
               (uvs.empty() || uvs.size() == positions.size());
    }
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Axis-aligned bounds of the positions (zero when empty).
    [[nodiscard]] std::pair<Vector3, Vector3> Bounds() const;
    void MarkChanged() { ++version_; }
    [[nodiscard]] uint64_t version() const { return version_; }

private:
    uint64_t version_ = 1;
};

}  // namespace engine
