#pragma once
// How the audio module reads a volume it is given: linear, clamped to [0, 1]; NaN reads as 0.
namespace engine {

[[nodiscard]] inline float ClampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // also NaN
    return volume < 1.0f ? volume : 1.0f;
}

}  // namespace engine
