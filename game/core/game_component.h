#pragma once
// GameComponent: the base of the game's components. It gives them the game's one way of listening
// and cleaning up:
//
//     void ReferenceImg::Awake() {
//         Listen(MyEventType::ShowImage, &ReferenceImg::ShowImg);   // removed again at destroy
//     }
//
// - Listen registers a handler on the event center now and removes it in the destroy step, after
//   OnDestroy, in reverse order of the registrations. Call it in the creation step (Awake), where
//   the game registers its handlers.
// - In the destroy step, after OnDestroy, the tweens that target the component's own object (or its
//   transform, which is the same target) are killed without completing. A scene without a tween
//   service has none to kill and gets none added.
#include "engine/core/clone_map.h"  // for DeclareReference
#include "engine/core/component.h"
#include "game/core/event_center.h"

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
        EventCenter::AddListener(eventType, callBack);
        AtDestroy([eventType, callBack] { EventCenter::RemoveListener(eventType, callBack); });
    }

    void OnDestroyed() final;
};

}  // namespace game
