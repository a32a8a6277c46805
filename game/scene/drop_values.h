#pragma once
// The drop's and the count-down's numbers in the game's scene.
namespace game::drop_values {

/// Seconds the elevator takes down onto the props, and again up. Shorter than 3 s, so that the catch
/// (1 s of IK weight after the elevator is down) comes before Rise at 4 s: down at 1.5 s, the catch
/// objects on at 2.5 s, off at 4 s, the elevator back at the top and the unload at 5.5 s.
inline constexpr float kDropTime = 1.5f;

}  // namespace game::drop_values
