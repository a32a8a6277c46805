#pragma once
// What the prop volumes share: whether a collider is a prop they take, and taking it.
// Private to game/ride.
#include "engine/core/game_object.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game::prop_catch {

/// True for a collider of an object tagged "Prop" (a counted "OldProp" and anything else: false).
[[nodiscard]] bool IsProp(const engine::Collider& collider);

/// Puts `prop` under `parent`, keeping its place in the world, and makes its rigid body kinematic: it
/// rides with its new parent and physics no longer moves it. A null parent makes it a root.
void Catch(engine::GameObject& prop, engine::Transform* parent);

}  // namespace game::prop_catch
