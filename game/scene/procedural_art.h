#pragma once
// The pictures the scene draws in code instead of loading them: the floor's tiles, the reference
// pictures of the four poses (a stick figure seen from the front, as the camera sees the character),
// the guide hand's pointing hand, the vibration button's two icons, the wallet's coin, the upgrade
// panel's icons and badge, and the patterns of the character's outfits. Every picture is an
// engine::Texture, row 0 at the top, with antialiased edges.
#include <memory>

#include "engine/render/texture.h"
#include "game/scene/character_values.h"
#include "game/scene/scene_values.h"

namespace game::procedural_art {

/// Soft two-tone square tiles: one light and one dark tile each way, `tileSize` pixels each, with a
/// thin lighter seam where tiles meet; a repeating texture, laid over the floor as many times as it
/// has pairs of tiles.
[[nodiscard]] std::shared_ptr<engine::Texture> MakeFloorTexture(int tileSize);

/// The picture of a pose: the character's stick figure with its hands and feet where the pose puts
/// its body markers, mirrored as the camera sees the character (its left hand on the right), on a
/// transparent ground with a strip of floor at the bottom.
[[nodiscard]] std::shared_ptr<engine::Texture> MakePosePicture(const scene_values::posing::PoseSet& pose,
                                                               int width, int height);

/// A white glove with its index finger pointing up, outlined.
[[nodiscard]] std::shared_ptr<engine::Texture> MakePointingHand(int size);

/// The steer hint's arrow: a white double-headed arrow from side to side, outlined in ink.
[[nodiscard]] std::shared_ptr<engine::Texture> MakeSteerArrow(int width, int height);

/// The vibration button's face: a round badge with a phone, and buzz lines when on or a slash when off.
[[nodiscard]] std::shared_ptr<engine::Texture> MakeVibrationIcon(int size, bool on);
/// The sound button's face: the same badge with a speaker, and sound waves when on or a slash when off.
[[nodiscard]] std::shared_ptr<engine::Texture> MakeSoundIcon(int size, bool on);

/// The wallet's coin: a gold disc with a rim, a shine and a mark.
[[nodiscard]] std::shared_ptr<engine::Texture> MakeCoinIcon(int size);

enum class UpgradeIcon { Price, Value, Offline };
/// The face of an upgrade button: a price tag, a gem, a sleeping clock.
[[nodiscard]] std::shared_ptr<engine::Texture> MakeUpgradeIcon(int size, UpgradeIcon kind);

/// The badge that pops over an upgrade when it is bought: an arrow up on a green disc.
[[nodiscard]] std::shared_ptr<engine::Texture> MakeUpBadge(int size);

/// A piece of confetti: a white paper strip, half as wide as it is tall, on a clear square (the effect
/// tints and turns it).
[[nodiscard]] std::shared_ptr<engine::Texture> MakeConfettiPiece();

/// The cloth of the character's look `look` (0 to 3): bands, dots, a check, sparkles over a hem. The
/// texture wraps around the body (u) from the bottom up (v).
[[nodiscard]] std::shared_ptr<engine::Texture> MakeOutfitTexture(int look, int width, int height);

}  // namespace game::procedural_art
