#pragma once
// Which kind of sound player a SoundManagerBase is.
#include <cstdint>

namespace game {

enum class AudioType : int32_t { BGM = 0, SFX = 1 };

}  // namespace game
