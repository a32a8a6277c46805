#pragma once
// The sound button's place in the HUD (beside the vibration button) and the sound players' objects.
#include "game/scene/scene_values.h"

namespace game::scene_values::sound {

inline constexpr ui::Place kSoundButton{ui::kTopLeft, ui::kTopLeft, {110.0f, -30.0f}, {76.0f, 76.0f}};

}  // namespace game::scene_values::sound
