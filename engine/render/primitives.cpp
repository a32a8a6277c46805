/*
 * Builds box, sphere, capsule, cylinder and plane meshes by appending positions, normals, texture
 * coordinates and triangle indices to one Mesh. The round walls are described as latitudes from
 * top to bottom, which AddLathe sweeps around y; AddCap closes the cylinder, and AddQuad joins the
 * corners of flat pieces. AddLathe and AddCap number their vertices from the count already in the
 * mesh, so one mesh can take several pieces in turn. The three vertex arrays must grow together,
 * because one index addresses all of them.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Splits the quad along its a-c diagonal; both triangles keep the quad's winding. It adds no
// vertices, only indices that the caller has worked out.
void AddQuad(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // a-b-c-d counter-clockwise seen from outside.
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Rings of vertices around y, from `rings` latitudes given as (y, ring radius, normal y, normal
// radial scale); the seam repeats its first column so that texture coordinates wrap.
struct Latitude {
    float y;
    float radius;
    // AddLathe normalizes the result, so only the direction counts: (1, 0) points straight out,
    // (0, 1) straight up.
    Vector2 normal;  // (radial, y)
    float v;
};

// Divides by `segments`, so the callers raise it to at least 3 first.
void AddLathe(Mesh& mesh, const std::vector<Latitude>& latitudes, int segments) {
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    // One column more than segments, for the seam: 12 segments make rings of 13 vertices.
    const auto columns = static_cast<uint32_t>(segments + 1);
    for (const Latitude& lat : latitudes) {
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float angle = u * glm::two_pi<float>();
            // The minus sign makes angles grow counter-clockwise seen from +y: a quarter turn
            // leads from +x to -z.
            const float cx = std::cos(angle), cz = -std::sin(angle);
            mesh.positions.emplace_back(cx * lat.radius, lat.y, cz * lat.radius);
            mesh.normals.push_back(
                glm::normalize(Vector3(cx * lat.normal.x, lat.normal.y, cz * lat.normal.x)));
            mesh.uvs.emplace_back(u, lat.v);
        }
    }
    // Latitudes run from the top down; a ring of radius zero makes degenerate-free fans.
    for (uint32_t r = 0; r + 1 < latitudes.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t top = first + r * columns + s;
            const uint32_t bottom = top + columns;
            // A triangle with its edge on a pole ring would have two corners in one place, so it
            // is left out. A sphere of 12 segments and 8 rings has 12 * 8 * 2 - 24 = 168
            // triangles.
            if (latitudes[r].radius > 0.0f) mesh.indices.insert(mesh.indices.end(), {top, bottom, top + 1});
            if (latitudes[r + 1].radius > 0.0f)
                mesh.indices.insert(mesh.indices.end(), {top + 1, bottom, bottom + 1});
        }
    }
}

// The cap gets its own rim vertices instead of sharing the wall's, since their normals point along
// y and the edge has to stay sharp.
void AddCap(Mesh& mesh, float y, float radius, int segments, bool up) {
    const auto center = static_cast<uint32_t>(mesh.positions.size());
    const Vector3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    mesh.positions.emplace_back(0.0f, y, 0.0f);
    mesh.normals.push_back(normal);
    mesh.uvs.emplace_back(0.5f, 0.5f);
    for (int s = 0; s < segments; ++s) {
        const float angle = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
        const float cx = std::cos(angle), cz = -std::sin(angle);
        mesh.positions.emplace_back(cx * radius, y, cz * radius);
        mesh.normals.push_back(normal);
        // The cap shows the circle that just fits inside the texture, with its centre at (0.5,
        // 0.5).
        mesh.uvs.emplace_back(0.5f + cx * 0.5f, 0.5f + cz * 0.5f);
    }
    const auto count = static_cast<uint32_t>(segments);
    for (uint32_t s = 0; s < count; ++s) {
        const uint32_t a = center + 1 + s;
        // The remainder closes the fan: with 12 segments, s = 11 leads back to center + 1. No seam
        // column is needed, as these texture coordinates do not wrap.
        const uint32_t b = center + 1 + (s + 1) % count;
        // Angles run counter-clockwise seen from +y.
        if (up)
            mesh.indices.insert(mesh.indices.end(), {center, a, b});
        else
            mesh.indices.insert(mesh.indices.end(), {center, b, a});
    }
}

}  // namespace

std::shared_ptr<Mesh> MakeBox(const Vector3& size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    const Vector3 h = size * 0.5f;
    // Each face: normal, and the two axes that span it so that (u x v) = normal.
    struct Face {
        Vector3 normal, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& face : faces) {
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vector2& c : corners) {
            // Works on a cube from -1 to 1 and scales by the half size. For size (2, 4, 6) the
            // first corner of the +x face is (1, -1, 1) * (1, 2, 3) = (1, -2, 3).
            mesh->positions.push_back((face.normal + face.u * c.x + face.v * c.y) * h);
            mesh->normals.push_back(face.normal);
            mesh->uvs.emplace_back(c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f);
        }
        AddQuad(*mesh, base, base + 1, base + 2, base + 3);
    }
    return mesh;
}

std::shared_ptr<Mesh> MakeSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    std::vector<Latitude> latitudes;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = t * glm::pi<float>();
        // The poles are set to exactly zero because sin(pi) in floats is not, and AddLathe
        // recognises a pole by its radius.
        const float ringRadius = r == 0 || r == rings ? 0.0f : std::sin(polar);
        latitudes.push_back(
            {std::cos(polar) * radius, ringRadius * radius, {ringRadius, std::cos(polar)}, 1.0f - t});
    }
    AddLathe(*mesh, latitudes, segments);
    return mesh;
}

std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Below this height the hemispheres would overlap; at exactly this height the capsule is a
    // sphere.
    height = std::max(height, 2.0f * radius);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Capsule";
    const float half = height * 0.5f - radius;  // centre of each hemisphere
    std::vector<Latitude> latitudes;
    for (int r = 0; r <= capRings; ++r) {  // top hemisphere, pole to equator
        const float polar = static_cast<float>(r) / static_cast<float>(capRings) * glm::half_pi<float>();
        const float s = r == 0 ? 0.0f : std::sin(polar), c = std::cos(polar);
        latitudes.push_back({half + c * radius, s * radius, {s, c}, 0.0f});
    }
    // Bottom hemisphere, equator to pole; with no straight part between them the equator is shared.
    for (int r = half > 1e-6f ? 0 : 1; r <= capRings; ++r) {
        // The angle goes on from a quarter turn to a half turn, so c runs from 0 to -1 and the
        // last ring lies at -half - radius. When both equators are present, AddLathe joins them
        // into the straight wall.
        const float polar = glm::half_pi<float>() +
                            static_cast<float>(r) / static_cast<float>(capRings) * glm::half_pi<float>();
        const float s = r == capRings ? 0.0f : std::sin(polar), c = std::cos(polar);
        latitudes.push_back({-half + c * radius, s * radius, {s, c}, 0.0f});
    }
    // Texture v follows the height rather than the ring number, so the wall is not stretched
    // against the caps. With height 2 and radius 0.5 the upper equator at y = 0.5 gets 0.75.
    for (Latitude& lat : latitudes) lat.v = 0.5f + lat.y / height;
    AddLathe(*mesh, latitudes, segments);
    return mesh;
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cylinder";
    const float half = height * 0.5f;
    // Both rings have purely radial normals, so the wall is shaded round while the caps stay flat.
    AddLathe(*mesh, {{half, radius, {1, 0}, 1.0f}, {-half, radius, {1, 0}, 0.0f}}, segments);
    AddCap(*mesh, half, radius, segments, true);
    AddCap(*mesh, -half, radius, segments, false);
    return mesh;
}

std::shared_ptr<Mesh> MakePlane(const Vector2& size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    const auto n = static_cast<uint32_t>(subdivisions);
    for (uint32_t row = 0; row <= n; ++row) {
        for (uint32_t col = 0; col <= n; ++col) {
            const float u = static_cast<float>(col) / static_cast<float>(n);
            const float v = static_cast<float>(row) / static_cast<float>(n);
            // Rows run from +z (near, bottom of the texture) to -z.
            mesh->positions.emplace_back((u - 0.5f) * size.x, 0.0f, (0.5f - v) * size.y);
            mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh->uvs.emplace_back(u, v);
        }
    }
    for (uint32_t row = 0; row < n; ++row)
        for (uint32_t col = 0; col < n; ++col) {
            // A row holds n + 1 vertices, so a + n + 1 is the vertex one row further on. For n =
            // 2, row 1 and column 0 the quad is 3, 4, 7, 6.
            const uint32_t a = row * (n + 1) + col;
            AddQuad(*mesh, a, a + 1, a + n + 2, a + n + 1);
        }
    return mesh;
}

}  // namespace engine
