#pragma once
// The shapes of the character's four looks: each one mesh, the torso with what the outfit adds
// (sleeves, a skirt, a collar and a belt, a gown), laid out in the body renderer's space by
// wallet_values.h. Their cloth is drawn in code (procedural_art.h, MakeOutfitTexture).
#include <memory>

#include "engine/camera/mesh.h"

namespace game::outfits {

/// The mesh of look `look` (0 to 3, clamped): one draw for the whole outfit.
[[nodiscard]] std::shared_ptr<engine::Mesh> MakeOutfitMesh(int look);

}  // namespace game::outfits
