#pragma once
// RefillOffer: the scene's use of the rewarded-video hook (VideoManager::TryReward). In the start view,
// while the field holds fewer props than a level's worth (`levelWorth`) and the ad network has a
// rewarded video to show, it shows its button ("Watch an ad: +N props", N the props a price level's
// batch brings); a press plays the video, and the reward broadcasts RandomProp with the stored price
// level, so the spawner adds that batch to the field, as a price upgrade would. Nothing is stored and
// no rule of a level changes: without a video to show (`--ads no-fill`) the button never shows and
// the game is as it was.
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_component.h"

namespace game {

class VideoManager;

class RefillOffer : public GameComponent {
public:
    RefillOffer();

    // Set by the scene.
    /// The offer's button (a child of this object, inactive while it is not offered) and its label.
    engine::Ref<engine::GameObject> offer;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    /// The start button: the offer shows only while it does.
    engine::Ref<engine::GameObject> startButton;
    /// The spawner, whose children are the props in play.
    engine::Ref<engine::Transform> field;
    engine::Ref<VideoManager> videoManager;
    int32_t levelWorth = 12;
    /// Props a price level's batch brings (RandomProp makes this many times the price level).
    int32_t propsPerLevel = 12;

    /// Whether the offer shows now.
    [[nodiscard]] bool Offered() const;
    /// The button's press: the rewarded video, whose reward refills the field.
    void Watch();
    /// The reward: RandomProp with the stored price level.
    void Refill();

protected:
    void Awake() override;
    void Update() override;

private:
    [[nodiscard]] int32_t PropsInPlay() const;
    int32_t shownFor_ = -1;  // the price level the label was written for
};

}  // namespace game
