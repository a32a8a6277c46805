#pragma once
// LevelOrder: the play order of the level layouts, as their names. The scene gives the list, or the
// component reads it from the text resource "Xml/LevelOrder<orderId>": an XML document with the root
// "LevelOrder" whose every child is an element carrying the layout's name in its attribute "id"
// (none: an empty name), in play order. A resource that cannot be read or parsed leaves the earlier
// list in place, with a warning saying why.
#include <string>
#include <string_view>
#include <vector>

#include "game/core/game_component.h"

namespace game {

class LevelOrder : public GameComponent {
public:
    static constexpr std::string_view IdKey = "id";

    /// Read the list when created.
    bool autoLoadOrder = false;
    /// The number of the order resource.
    int32_t orderId = 1;
    std::vector<std::string> levelOrder;

    /// Replaces the list with the order resource's, or keeps it (with a warning) when that fails.
    void LoadXml();

protected:
    void Awake() override;
};

}  // namespace game
