#pragma once
// Low-poly primitive meshes, centred on the origin, with normals and texture coordinates. Software
// rendering is bound by vertices, so the default detail is small; props use the defaults.
// Triangles are counter-clockwise seen from outside. Counts below the minimum are raised to it.
#include <memory>

#include "engine/camera/mesh.h"
#include "engine/math/math.h"

namespace engine {

/// A box of `size` (24 vertices: each face has its own, so the edges stay sharp).
[[nodiscard]] std::shared_ptr<Mesh> MakeBox(const Vector3& size = Vector3(1.0f));
/// A sphere of `radius` with `segments` around (min 3) and `rings` from pole to pole (min 2).
[[nodiscard]] std::shared_ptr<Mesh> MakeSphere(float radius = 0.5f, int segments = 12, int rings = 8);
/// A capsule along y: `height` from end to end (at least 2 * radius), hemispheres of `radius`.
[[nodiscard]] std::shared_ptr<Mesh> MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 12,
                                                int capRings = 3);
/// A cylinder along y, `height` tall, with flat caps.
[[nodiscard]] std::shared_ptr<Mesh> MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
/// A flat rectangle in the x-z plane facing +y, `size` along x and z, split into `subdivisions`
/// squares a side (min 1).
[[nodiscard]] std::shared_ptr<Mesh> MakePlane(const Vector2& size = Vector2(10.0f), int subdivisions = 1);

}  // namespace engine
