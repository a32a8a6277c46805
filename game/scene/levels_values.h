#pragma once
// The level sequence's place in the room and the three decor sets it shows (one per level layout):
// balloons on the back wall, toys on the floor in the right corner, plants on a shelf.
#include "game/scene/scene_values.h"

namespace game::scene_values::levels {

/// Where the layouts' copies go: against the back wall, right of the character at the start view.
inline constexpr Vector3 kLevelParent{1.5f, 0.0f, -6.2f};

// Balloons on the back wall, on strings.
inline constexpr Vector4 kBalloonColors[3] = {
    {0.98f, 0.36f, 0.42f, 1.0f}, {0.30f, 0.66f, 0.98f, 1.0f}, {1.0f, 0.82f, 0.24f, 1.0f}};
inline constexpr Vector3 kBalloons[3] = {{-0.4f, 2.3f, 0.0f}, {0.05f, 2.65f, 0.05f}, {0.45f, 2.2f, 0.0f}};
inline constexpr float kBalloonRadius = 0.26f;
inline constexpr float kBalloonStretch = 1.2f;  // taller than wide
inline constexpr float kStringRadius = 0.012f;
inline constexpr Vector3 kStringsMeet{0.0f, 1.3f, 0.05f};
inline constexpr Vector4 kString{0.30f, 0.32f, 0.38f, 1.0f};

// Toys on the floor: a stack of blocks and a ball.
inline constexpr Vector4 kBlockColors[3] = {
    {0.98f, 0.45f, 0.30f, 1.0f}, {0.36f, 0.76f, 0.44f, 1.0f}, {0.58f, 0.44f, 0.92f, 1.0f}};
inline constexpr float kBlockSize = 0.34f;
inline constexpr Vector3 kBlocksAt{0.5f, 0.0f, 0.3f};
inline constexpr Vector3 kToyBall{-0.2f, 0.28f, 0.4f};
inline constexpr float kToyBallRadius = 0.28f;
inline constexpr Vector4 kToyBallColor{1.0f, 0.82f, 0.24f, 1.0f};

// Plants on a shelf on the back wall.
inline constexpr Vector3 kShelf{0.0f, 1.9f, 0.1f};
inline constexpr Vector3 kShelfSize{1.6f, 0.06f, 0.3f};
inline constexpr Vector4 kShelfColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr float kPotXs[3] = {-0.55f, 0.0f, 0.55f};
inline constexpr float kPotRadius = 0.12f;
inline constexpr float kPotHeight = 0.2f;
inline constexpr float kLeavesRadius = 0.18f;

}  // namespace game::scene_values::levels
