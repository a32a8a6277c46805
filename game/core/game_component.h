#pragma once
// GameComponent: the base of the game's components. It gives them the game's one way of listening
// and cleaning up:
//
//     void ReferenceImg::Awake() {
//         Listen(MyEventType::ShowImage, &ReferenceImg::ShowImg);   // removed again at destroy
//     }
//     void SwitchBtnUI::Awake() {
//         Connect(btn->onClick, &SwitchBtnUI::OnClick);             // disconnected at destroy
//     }
//
// - Listen registers a handler on its scene's event center (GameState) now and removes it in the
//   destroy step, after OnDestroy, in reverse order of the registrations. Call it in the creation step
//   (Awake), where the game registers its handlers.
// - Connect (engine::Component's) connects a slot — an operation of this component, or a callable — to
//   any engine::Signal (a button's clicks, the ad network's notifications, a switch) and keeps the
//   connection until the destroy step, where it ends with the registrations. Hold keeps a connection
//   that an API returned (a switch's BindEvent). The scene's builders may connect a component's
//   operation to a signal for it.
// - In the destroy step, after OnDestroy, the tweens that target the component's own object (or its
//   transform, which is the same target) are killed without completing. A scene without a tween
//   service has none to kill and gets none added.
#include <type_traits>

#include "engine/core/clone_map.h"  // for DeclareReference
#include "engine/core/component.h"
#include "game/core/event_center.h"
#include "game/core/game_state.h"

namespace game {

class GameComponent : public engine::Component {
protected:
    GameComponent() = default;
    GameComponent(const GameComponent&) = default;

    /// Registers `operation` of this component for `eventType` until the component is destroyed.
    template <typename T, typename... Args>
    requires std::is_base_of_v<GameComponent, T>
    void Listen(MyEventType eventType, void (T::*operation)(Args...)) {
        const CallBack<Args...> callBack(static_cast<T*>(this), operation);
        GameState* state = &GameState::Of(scene());  // a scene service: it outlives the components
        EventCenter::AddListener(*state, eventType, callBack);
        AtDestroy([state, eventType, callBack] { EventCenter::RemoveListener(*state, eventType, callBack); });
    }

    void OnDestroyed() final;
};

}  // namespace game
