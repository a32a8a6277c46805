/*
 * Builds a look's outfit as a single mesh: a torso capsule first, then the sleeves, pads or flared
 * pieces that the look adds. The pieces are generated separately, flares by MakeFlare and mirrored
 * balls by AppendPair, and are joined by Append, which copies the vertices and shifts the indices.
 * Nothing is shared between calls, so the caller gets a fresh mesh each time.
 */
#include "game/scene/outfits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/render/primitives.h"
#include "game/scene/wallet_values.h"

namespace game::outfits {
namespace {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
namespace looks = scene_values::wallet::looks;
namespace d = scene_values::detail;

// Appends `part` moved by `offset` and stretched by `scale` (its normals follow the stretch).
void Append(Mesh& into, const Mesh& part, const Vector3& offset = Vector3(0.0f),
            const Vector3& scale = Vector3(1.0f)) {
    // The part's indices count from its own first vertex, so they move up by the vertices already
    // here: after 100 vertices, index 3 becomes 103. Read this before the positions are appended.
    const auto base = static_cast<uint32_t>(into.positions.size());
    for (const Vector3& p : part.positions) into.positions.push_back(p * scale + offset);
    // Dividing by the scale keeps normals perpendicular to the stretched surface, so no component
    // of the scale may be 0. With scale (1, 1, 0.5), normal (0.71, 0, 0.71) becomes (0.45, 0,
    // 0.89): the flattened side faces z more.
    for (const Vector3& n : part.normals) into.normals.push_back(glm::normalize(n / scale));
    into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    for (const uint32_t i : part.indices) into.indices.push_back(base + i);
}

// A cone cut flat at both ends, with both ends closed; u runs around, v from the bottom up.
std::shared_ptr<Mesh> MakeFlare(const looks::Flare& flare, int segments) {
    // In a flare's ends, x is the height and y the radius. The top must lie above the bottom, or
    // the side normals point inward.
    auto mesh = std::make_shared<Mesh>();
    const float height = flare.top.x - flare.bottom.x;
    const float slope = flare.bottom.y - flare.top.y;             // how far the side leans out going down
    // A side that widens downward has a positive slope, so its normal tips up: height 3 and slope
    // 4 give (0.6, 0.8).
    const Vector2 side = glm::normalize(Vector2(height, slope));  // (outward, up) of the side's normal
    // Runs one step past the last segment: the first and last pairs share a place but have u = 0
    // and u = 1, so the cloth closes without running backwards across the last segment.
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float angle = u * glm::two_pi<float>();
        const Vector3 around(std::cos(angle), 0.0f, std::sin(angle));
        for (const auto& [y, radius, v] :
             {std::tuple{flare.top.x, flare.top.y, 1.0f}, std::tuple{flare.bottom.x, flare.bottom.y, 0.0f}}) {
            mesh->positions.push_back(around * radius + Vector3(0.0f, y, 0.0f));
            mesh->normals.push_back(glm::normalize(around * side.x + Vector3(0.0f, side.y, 0.0f)));
            mesh->uvs.emplace_back(u, v);
        }
    }
    for (int s = 0; s < segments; ++s) {
        // Each step of the loop above pushed the top vertex and then the bottom one, so the top of
        // step s is 2s and its bottom 2s + 1.
        const auto top = static_cast<uint32_t>(2 * s), next = static_cast<uint32_t>(2 * (s + 1));
        // Counter-clockwise seen from outside: angles grow from +x toward +z.
        mesh->indices.insert(mesh->indices.end(), {top, next, top + 1, next, next + 1, top + 1});
    }
    // The two ends.
    for (const auto& [y, radius, up] :
         {std::tuple{flare.top.x, flare.top.y, true}, std::tuple{flare.bottom.x, flare.bottom.y, false}}) {
        // The ends get vertices of their own because their normals point straight up or down;
        // sharing the side's would round off the shading at the rim.
        const auto center = static_cast<uint32_t>(mesh->positions.size());
        const Vector3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
        mesh->positions.emplace_back(0.0f, y, 0.0f);
        mesh->normals.push_back(normal);
        mesh->uvs.emplace_back(0.5f, up ? 1.0f : 0.0f);
        for (int s = 0; s < segments; ++s) {
            const float angle = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
            mesh->positions.emplace_back(std::cos(angle) * radius, y, std::sin(angle) * radius);
            mesh->normals.push_back(normal);
            mesh->uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments), up ? 1.0f : 0.0f);
        }
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = center + 1 + static_cast<uint32_t>(s);
            // The end rings have no doubled seam vertex, so the last triangle wraps back to the
            // first: with 8 segments, s = 7 joins vertices 7 and 0.
            const uint32_t b = center + 1 + static_cast<uint32_t>((s + 1) % segments);
            // Angles grow from +x toward +z, which is clockwise seen from above, so the top end
            // takes its corners in reverse to face up.
            if (up)
                mesh->indices.insert(mesh->indices.end(), {center, b, a});
            else
                mesh->indices.insert(mesh->indices.end(), {center, a, b});
        }
    }
    return mesh;
}

void AppendPair(Mesh& into, const looks::Pair& pair) {
    const std::shared_ptr<Mesh> ball = engine::MakeSphere(pair.radius, d::kMedium.segments, d::kMedium.rings);
    Append(into, *ball, pair.center, pair.scale);
    // Mirrors the centre alone. The ball is symmetric, so a negative x scale, which would turn its
    // triangles inside out, isn't needed.
    Append(into, *ball, pair.center * Vector3(-1.0f, 1.0f, 1.0f), pair.scale);
}

}  // namespace

std::shared_ptr<engine::Mesh> MakeOutfitMesh(int look) {
    // The clamp keeps the table lookup below in range and leaves look 3 as the one value that
    // reaches the default case.
    look = std::clamp(look, 0, 3);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Look" + std::to_string(look + 1);
    const Vector2 torso = looks::kTorso[static_cast<size_t>(look)];
    Append(*mesh, *engine::MakeCapsule(torso.x, torso.y, d::kLarge.segments, d::kTorsoCapsuleRings));
    const int round = d::kLarge.segments;
    switch (look) {
        case 0:
            AppendPair(*mesh, looks::kSportySleeves);
            break;
        case 1:
            Append(*mesh, *MakeFlare(looks::kSkirt, round));
            break;
        case 2:
            AppendPair(*mesh, looks::kShoulderPads);
            Append(*mesh, *MakeFlare(looks::kCollar, round));
            Append(*mesh, *MakeFlare(looks::kBelt, round));
            break;
        default:
            AppendPair(*mesh, looks::kPuffSleeves);
            Append(*mesh, *MakeFlare(looks::kGown, round));
            break;
    }
    return mesh;
}

}  // namespace game::outfits
