#pragma once
// The pictures the scene draws in code instead of loading them: the floor's tiles, the reference
// pictures of the four poses (a stick figure seen from the front, as the camera sees the character),
// the guide hand's pointing hand and the vibration button's two icons. Every picture is an
// engine::Texture, row 0 at the top, with antialiased edges.
#include <memory>

#include "engine/render/texture.h"
#include "game/scene/scene_values.h"

namespace game::procedural_art {

/// Soft two-tone square tiles, `tiles` along each side.
[[nodiscard]] std::shared_ptr<engine::Texture> MakeFloorTexture(int size, int tiles);

/// The picture of a pose: the character's stick figure with its hands and feet where the pose puts
/// its body markers, mirrored as the camera sees the character (its left hand on the right), on a
/// transparent ground with a strip of floor at the bottom.
[[nodiscard]] std::shared_ptr<engine::Texture> MakePosePicture(const scene_values::posing::PoseSet& pose,
                                                               int width, int height);

/// A white glove with its index finger pointing up, outlined.
[[nodiscard]] std::shared_ptr<engine::Texture> MakePointingHand(int size);

/// The vibration button's face: a round badge with a phone, and buzz lines when on or a slash when off.
[[nodiscard]] std::shared_ptr<engine::Texture> MakeVibrationIcon(int size, bool on);
/// The sound button's face: the same badge with a speaker, and sound waves when on or a slash when off.
[[nodiscard]] std::shared_ptr<engine::Texture> MakeSoundIcon(int size, bool on);

}  // namespace game::procedural_art
