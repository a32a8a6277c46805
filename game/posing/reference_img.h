#pragma once
// ReferenceImg: the panel that shows the picture of the pose to copy. Its children are the pictures of
// the four pose sets, child i for pose set i. ShowImage pops the panel in and activates the picture of
// the level; HideImage shrinks it away and deactivates every picture at the end of the shrink.
//
// The panel is at scale 0 from its creation. Levels below 1 never reach it from the game; a level
// whose index rule names no picture (a negative level, or a pose set without a picture in the scene)
// pops the panel empty, with a warning.
#include <array>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/core/game_component.h"

namespace game {

class ReferenceImg : public GameComponent {
public:
    ReferenceImg();
    /// The pictures, child i at i; filled before the first frame.
    std::array<engine::Ref<engine::GameObject>, 4> img;

    /// Handler of ShowImage: pops the panel and shows the picture of `level`.
    void ShowImg(int level);
    /// Handler of HideImage: shrinks the panel away; the pictures go at the end of the shrink.
    void HideImg();
    /// Runs `action` (when one is given) `duration` seconds of game time from now. The wait belongs to
    /// this object: it is dropped when the panel is destroyed.
    engine::Sequence WaitForSeconds(float duration, std::function<void()> action = {});

protected:
    void Awake() override;
    void Start() override;

private:
    /// The picture index of a level: 3 when level mod 4 (truncating) is 0, otherwise that remainder
    /// minus 1, which is negative (no picture) for negative remainders.
    [[nodiscard]] static int PictureIndex(int level);
    /// How many entries of `img` the children fill.
    [[nodiscard]] int PictureCount() const;
};

}  // namespace game
