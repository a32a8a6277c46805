#pragma once
// The character as the components that move it find it: the object tagged "Player", its IK rig and
// its animator. What is missing is said in one error line naming the component that looked.
#include <string_view>

namespace engine {
class Animator;
class Component;
class FullBodyBipedIK;
class GameObject;
}  // namespace engine

namespace game {

struct PlayerParts {
    engine::GameObject* player = nullptr;
    engine::FullBodyBipedIK* ik = nullptr;
    engine::Animator* animator = nullptr;
};

/// What `PlayerParts` a component needs: a missing part that is not needed is not reported.
enum class PlayerNeeds { IK = 1, Animator = 2, Both = 3 };

/// Looks the character up for `who`; logs one error line when the character or a needed part is
/// missing ("DoneBtn: no IK rig on the object tagged "Player"").
PlayerParts FindPlayer(const engine::Component& who, PlayerNeeds needs);

}  // namespace game
