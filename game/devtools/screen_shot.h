#pragma once
// ScreenShot: a developer's screenshot key. When P goes down it freezes the game (time scale 0, for
// good: further shots show the same moment) and has the engine capture the screen at the end of the
// frame into DATA_DIR/posedrop_Screenshot/WxH/WxH_<guid>.png (the application's data path with
// "/Assets" replaced by "/posedrop_Screenshot/WxH"), with one log line naming the file, the folder and
// how many shots of that size the folder then holds. The game places it only with --dev-hooks.
#include <string>

#include "game/core/game_component.h"

namespace game {

class ScreenShot : public GameComponent {
public:
    /// The folder for screenshots of `resolution` ("540x1200") under `dataPath`.
    [[nodiscard]] static std::string FolderFor(const std::string& dataPath, const std::string& productName,
                                               const std::string& resolution);

protected:
    void Update() override;

private:
    void Take();
};

}  // namespace game
