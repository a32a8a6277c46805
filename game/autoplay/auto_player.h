#pragma once
// AutoPlayer: a player that plays the game by itself, through the pointer only. Each frame, in the input
// phase, it looks at the scene as a player looks at the screen (what the UI's own hit test says can be
// pressed, where the handles, the markers, the car and the props are seen through the main camera) and
// moves one finger (game::Finger) at a person's pace. It never sets a component's state: what it cannot
// do with a finger, a player could not do either, so a level it finishes is a level a player can finish.
// While the finger is down a round mark (`AutoplayTouch`, on a canvas of its own over every other,
// taking no press) shows where it is.
//
// A level ends when the start button can be pressed again and its purchases are made; then it hands a
// LevelRecord to its listeners and writes one "autoplay: level N ..." line, and after `levels` levels it
// ends the run (FrameLoop::Quit). Its choices come from a generator of its own seeded with the run's
// seed and nothing from the scene's random numbers, so a run with autoplay draws the same game numbers
// as one without, and a headless run plays the same levels every time. A press that did not take is made
// again; a level that has not ended after kStuckSeconds is an error line and the end of the run
// (gaveUp(): the app exits with its own code), so that a level that cannot be played fails the
// simulation instead of hanging it.
// In the start view it watches the rewarded video that refills the field when it is offered and it was
// told to (`watchRewarded`); `style` makes it a careless player, for measuring what the pose and the
// steering bring to the catch.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"
#include "game/autoplay/finger.h"
#include "game/autoplay/level_record.h"

namespace engine {
class Button;
class GameObject;
class Input;
class OnScreenJoystick;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class Box;
class DataManager;
struct Upgrade;
class DoneBtn;
class DragToMove;
class Drop;
class HorizontalMove;
class OfflineReward;
class StartGame;

/// Which upgrades the player buys at the end of a level.
enum class PurchasePolicy {
    /// The cheapest affordable upgrade first, again and again while one is affordable.
    Cheapest,
    /// Nothing.
    None,
    /// Only the price (value, offline) upgrade, as often as affordable.
    Price,
    Value,
    Offline,
};

/// How carefully it plays a level.
enum class PlayStyle {
    /// Poses every limb onto its target and steers over the props.
    Careful,
    /// Moves no limb (it taps one handle, so that the done button comes) but steers over the props.
    Unposed,
    /// Moves no limb and never steers: the count-down drops where the ride starts.
    Careless,
};

/// "cheapest", "none", "price", "value", "offline"; nothing for another word.
[[nodiscard]] std::optional<PurchasePolicy> ParsePurchasePolicy(std::string_view word);
[[nodiscard]] std::string_view PurchasePolicyName(PurchasePolicy policy);

class AutoPlayer : public engine::SceneService {
public:
    struct Options {
        uint32_t seed = 1;
        /// Levels to play before the run ends; unset plays on.
        std::optional<int> levels;
        PurchasePolicy policy = PurchasePolicy::Cheapest;
        PlayStyle style = PlayStyle::Careful;
        /// Watch the rewarded video that refills the field whenever the start view offers it.
        bool watchRewarded = false;
    };

    /// Its own canvas, over every other, and on it the mark of the finger (shown while it is down).
    static constexpr std::string_view kTouchCanvasName = "AutoplayCanvas";
    static constexpr std::string_view kTouchName = "AutoplayTouch";
    /// The start view's offer of a rewarded video that refills the field.
    static constexpr std::string_view kRefillOfferName = "RefillBtn";

    /// Seconds after which a level that has not ended is reported.
    static constexpr double kStuckSeconds = 120.0;

    /// Attaches to the scene's input (which must be there) as a feeder.
    AutoPlayer(engine::Scene& scene, Options options);

    /// `listener` is called with the record of every level finished from now on.
    void OnLevelFinished(std::function<void(const LevelRecord&)> listener);
    /// Plays the levels from now on in `style` (the measurements of the catch compare them).
    void SetStyle(PlayStyle style) { options_.style = style; }
    /// The levels finished so far.
    [[nodiscard]] int levelsFinished() const { return levelsFinished_; }
    /// Whether a level stuck past kStuckSeconds made the player give up and end the run.
    [[nodiscard]] bool gaveUp() const { return gaveUp_; }

private:
    enum class Stage { StartView, Posing, Riding, Waiting };
    struct Upgrade {
        PurchasePolicy only;  // the policy that buys this upgrade alone
        std::string_view name;
        std::string_view levelKey;
        engine::Ref<engine::Button> button;
        game::Upgrade DataManager::*upgrade;  // the wallet's record of it
    };

    void Frame();
    bool FindObjects();
    void Decide(double now);
    /// A screen point where a press reaches `object` (a UI object whose graphic, or a child's, is the
    /// topmost there): its centre, or a point around it when something lies over the centre; nothing
    /// when it is inactive, not interactable, or covered.
    [[nodiscard]] std::optional<engine::Vector2> Pressable(const engine::GameObject* object);
    /// True once the same thing has been wanted for a person's reaction time.
    bool Noticed(const void* what, double now);
    void Pause(double now, float from, float to);

    bool InStartView(double now);
    bool Shop(double now);
    void StartLevel(double now, const engine::Vector2& point);
    void FinishLevel();
    /// "price -> PriceLv 2, value x2 -> ValueLv 3", or "nothing".
    [[nodiscard]] std::string Purchases() const;
    bool Pose(double now);
    bool Ride(double now);
    [[nodiscard]] float ChooseDropSpot();

    engine::Scene& scene_;
    Options options_;
    engine::Random random_;
    Finger finger_;
    engine::Ref<engine::RectTransform> touch_;
    std::vector<std::function<void(const LevelRecord&)>> listeners_;

    // What it looks at, found at its first frame.
    bool found_ = false;
    bool tried_ = false;
    engine::Ref<engine::GameObject> startButton_;
    engine::Ref<engine::GameObject> doneButton_;
    engine::Ref<engine::GameObject> dropButton_;
    engine::Ref<engine::GameObject> adClose_;
    engine::Ref<engine::GameObject> adFullScreen_;
    engine::Ref<engine::GameObject> offlineClaim_;
    engine::Ref<engine::GameObject> refillOffer_;
    engine::Ref<OfflineReward> offlinePanel_;
    std::vector<engine::Ref<engine::GameObject>> bodyMarkers_;
    engine::Ref<engine::GameObject> player_;
    engine::Ref<engine::Transform> propField_;
    engine::Ref<engine::OnScreenJoystick> joystick_;
    engine::Ref<HorizontalMove> steering_;
    engine::Ref<DataManager> wallet_;
    engine::Ref<Box> box_;
    std::vector<engine::Ref<DragToMove>> handles_;
    std::vector<Upgrade> upgrades_;

    // Where it is in the level, and the pause it makes before its next step.
    Stage stage_ = Stage::StartView;
    bool inLevel_ = false;
    double idleSince_ = 0.0;
    double pause_ = 0.0;
    const void* noticed_ = nullptr;
    double noticedAt_ = 0.0;
    engine::Vector3 lastCamera_{0.0f};
    double cameraStillSince_ = 0.0;
    bool stuckReported_ = false;
    bool gaveUp_ = false;
    int levelsFinished_ = 0;
    bool quit_ = false;

    // The level under way.
    double levelStartedAt_ = 0.0;
    int32_t moneyAtStart_ = 0;
    int32_t propsAtStart_ = 0;
    std::vector<int> bought_;  // purchases of this stop in the start view, per upgrade
    std::optional<int32_t> moneyBeforeShopping_;
    double levelEndedAt_ = 0.0;

    // Posing: the limbs in the order it poses them, the one in hand, and its tries.
    std::vector<int> limbOrder_;
    size_t limbAt_ = 0;
    int tries_ = 0;
    int corrections_ = 0;
    bool holding_ = false;
    double doneAt_ = 0.0;

    // Riding: the pose set the level showed, where to drop.
    int poseSet_ = -1;
    std::optional<float> dropSpot_;
    bool steerHeld_ = false;
    float steerDirection_ = 0.0f;
    double steerSince_ = 0.0;
    int steerings_ = 0;
    double joystickSince_ = -1.0;
    engine::Vector2 joystickAt_{0.0f};
};

}  // namespace game
