#pragma once
// The upgrade panel's show and hide: it answers ShowUpgradePanel by activating or deactivating its own
// object, and pops in (to 1.1 times unit scale in 0.2 s, then back to unit scale in 0.1 s) each time
// it is enabled. It starts at scale zero, so the first appearance grows from nothing; showing it while
// it is already shown does not replay the pop.
#include "game/core/game_component.h"

namespace game {

class PanelTween : public GameComponent {
public:
    /// Handler of ShowUpgradePanel.
    void Show(bool isOpen);

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
