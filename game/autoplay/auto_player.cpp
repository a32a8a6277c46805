#include "game/autoplay/auto_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/host/frame_loop.h"
#include "engine/input/input.h"
#include "engine/input/pick_collider.h"
#include "engine/platform/desktop_ad_network.h"
#include "engine/store/settings_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/economy/data_manager.h"
#include "game/economy/offline_reward.h"
#include "game/posing/done_btn.h"
#include "game/posing/drag_to_move.h"
#include "game/posing/start_game.h"
#include "game/ride/box.h"
#include "game/ride/drop.h"
#include "game/ride/horizontal_move.h"
#include "game/ride/random_instanced_prop.h"
#include "game/services/video_manager.h"

namespace game {
namespace {

using engine::Log;
using engine::Vector2;
using engine::Vector3;

/// How long a drag of a limb handle takes, and the most corrections made while holding it.
constexpr double kDragSeconds = 0.4;
constexpr int kMaxCorrections = 2;
/// Presses of one limb before the player leaves it as it is.
constexpr int kMaxTries = 3;
/// A body marker whose centre is this close to its target's centre is posed (the target's radius).
constexpr float kPosedDistance = 0.08f;
/// Seconds after the start (done) press by which the posing stage (the done button's going) has begun.
constexpr double kRetryStartSeconds = 2.0;
/// Seconds the camera must stand still before the limbs are dragged (the view is settled).
constexpr double kSettledSeconds = 0.3;

/// The joystick: how far across its radius the finger pushes, how fast that push is made, how close to
/// the chosen spot the finger lets go (the car stops in the next frame), how far off the spot a
/// second push is worth making, and the most pushes a ride.
constexpr float kPush = 0.85f;
constexpr double kPushSeconds = 0.25;
constexpr float kLetGoDistance = 0.02f;
constexpr float kSteerAgainDistance = 0.05f;
/// A push this far from the spot or farther is the full kPush; nearer, a gentler one (at least
/// kGentlestPush, past the joystick's dead zone).
constexpr float kFullPushDistance = 0.6f;
constexpr float kGentlestPush = 0.25f;
constexpr int kMaxPushes = 4;
constexpr double kMaxPushSeconds = 6.0;
/// Seconds the joystick's touch area must have been on and in one place before the first push (it is
/// put over the model shortly after the ride starts).
constexpr double kJoystickSettledSeconds = 0.5;

/// Where the player drops: a spot within the car's reach right of where the drop button appears; the
/// reach around the point between the feet within which a prop counts (the nearer, the more); the grid
/// of spots it weighs; and how nearly as good as the best spot another must be to be chosen too.
constexpr float kFirstSpot = 1.3f;
constexpr float kCatchRadius = 0.2f;
constexpr float kSpotStep = 0.02f;
constexpr float kNearlyAsFull = 0.9f;

/// Where a press is tried when something lies over a control's centre: this many points on a ring at
/// this share of the way from the centre to the edge.
constexpr int kAroundPoints = 8;
constexpr float kAroundReach = 0.4f;

/// The mark of the finger on the screen: over everything (the ads' canvas included), its diameter a
/// share of the screen's shorter side, white and see-through.
constexpr int kTouchSortingOrder = 2000;
constexpr float kTouchDiameter = 0.09f;
constexpr engine::Vector4 kTouchColor{1.0f, 1.0f, 1.0f, 0.7f};
/// A dark rim around it, so that it shows on light ground too.
constexpr float kTouchRim = 1.3f;
constexpr engine::Vector4 kTouchRimColor{0.08f, 0.08f, 0.14f, 0.4f};

/// A person's reaction to what appears, and the pauses between steps (seconds, from, to).
constexpr float kReactionFrom = 0.35f, kReactionTo = 0.7f;
constexpr float kPauseFrom = 0.25f, kPauseTo = 0.6f;

bool Active(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

}  // namespace

std::optional<PurchasePolicy> ParsePurchasePolicy(std::string_view word) {
    for (const PurchasePolicy policy : {PurchasePolicy::Cheapest, PurchasePolicy::None, PurchasePolicy::Price,
                                        PurchasePolicy::Value, PurchasePolicy::Offline})
        if (PurchasePolicyName(policy) == word) return policy;
    return std::nullopt;
}

std::string_view PurchasePolicyName(PurchasePolicy policy) {
    switch (policy) {
        case PurchasePolicy::Cheapest:
            return "cheapest";
        case PurchasePolicy::None:
            return "none";
        case PurchasePolicy::Price:
            return "price";
        case PurchasePolicy::Value:
            return "value";
        case PurchasePolicy::Offline:
            return "offline";
    }
    return "cheapest";
}

AutoPlayer::AutoPlayer(engine::Scene& scene, Options options)
    : scene_(scene), options_(options), random_(options.seed) {
    if (engine::Input* input = engine::Input::Find(scene))
        input->AddFeeder([this] { Frame(); });
    else
        Log::Error("autoplay: the scene has no input; nothing will be played");
    if (!scene.GetService<engine::UiSystem>()) return;
    // Where the finger is, so that a player watching sees what it does; it takes no press.
    engine::RectTransform& root = engine::CreateUiObject(scene, std::string(kTouchCanvasName));
    engine::Canvas& canvas = root.gameObject().AddComponent<engine::Canvas>();
    canvas.sortingOrder = kTouchSortingOrder;
    engine::RectTransform& touch = engine::CreateUiObject(scene, std::string(kTouchName), &root.transform());
    const engine::Screen screen = engine::Screen::SizeOf(scene);
    const float diameter = kTouchDiameter * static_cast<float>(std::min(screen.width(), screen.height()));
    touch.SetAnchors(Vector2(0.0f), Vector2(0.0f));
    touch.SetPivot(Vector2(0.5f));
    touch.SetSizeDelta(Vector2(diameter * kTouchRim));
    const std::shared_ptr<engine::Texture> disc = engine::MakeCircleTexture(64);
    engine::Image& rim = touch.gameObject().AddComponent<engine::Image>();
    rim.sprite = engine::Sprite::Whole(disc, "AutoplayTouchRim");
    rim.color = kTouchRimColor;
    rim.raycastTarget = false;
    engine::RectTransform& core = engine::CreateUiObject(scene, "AutoplayTouchCore", &touch.transform());
    core.SetSizeDelta(Vector2(diameter));
    engine::Image& image = core.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::Sprite::Whole(disc, "AutoplayTouch");
    image.color = kTouchColor;
    image.raycastTarget = false;
    touch.gameObject().SetActive(false);
    touch_ = &touch;
}

void AutoPlayer::OnLevelFinished(std::function<void(const LevelRecord&)> listener) {
    listeners_.push_back(std::move(listener));
}

bool AutoPlayer::FindObjects() {
    auto objectOf = [](const engine::Component* component) -> engine::GameObject* {
        return component ? &component->gameObject() : nullptr;
    };
    startButton_ = objectOf(scene_.FindObjectOfType<StartGame>());
    doneButton_ = objectOf(scene_.FindObjectOfType<DoneBtn>());
    dropButton_ = objectOf(scene_.FindObjectOfType<Drop>());
    joystick_ = scene_.FindObjectOfType<engine::OnScreenJoystick>();
    steering_ = scene_.FindObjectOfType<HorizontalMove>();
    wallet_ = scene_.FindObjectOfType<DataManager>();
    box_ = scene_.FindObjectOfType<Box>();
    offlinePanel_ = scene_.FindObjectOfType<OfflineReward>();
    player_ = scene_.FindWithTag(scene_names::kPlayer);
    if (const auto* spawner = scene_.FindObjectOfType<RandomInstancedProp>())
        propField_ = spawner->transform();
    adFullScreen_ = scene_.Find(engine::DesktopAdNetwork::FullScreenName);
    adClose_ = scene_.Find(engine::DesktopAdNetwork::CloseButtonName);
    refillOffer_ = scene_.Find(kRefillOfferName);

    std::vector<DragToMove*> handles = scene_.FindObjectsOfType<DragToMove>();
    std::sort(handles.begin(), handles.end(),
              [](const DragToMove* a, const DragToMove* b) { return a->jointNode < b->jointNode; });
    handles_.assign(handles.begin(), handles.end());
    for (const std::string_view name : scene_names::kBodyMarkers)
        bodyMarkers_.emplace_back(scene_.Find(name));

    if (!startButton_ || !doneButton_ || !dropButton_ || !joystick_ || !steering_ || !wallet_ || !box_ ||
        !player_ || !propField_ || handles_.size() != 4 ||
        std::any_of(bodyMarkers_.begin(), bodyMarkers_.end(), [](const auto& m) { return !m; })) {
        Log::Error(
            "autoplay: this scene is not the game's (no start button, handles, car or box); nothing "
            "will be played");
        return false;
    }
    if (wallet_->offlineClaimBtn) offlineClaim_ = &wallet_->offlineClaimBtn->gameObject();
    upgrades_ = {
        {PurchasePolicy::Price, "price", PrefKeys::PriceLv.name, wallet_->price.button, &DataManager::price},
        {PurchasePolicy::Value, "value", PrefKeys::ValueLv.name, wallet_->value.button, &DataManager::value},
        {PurchasePolicy::Offline, "offline", PrefKeys::OfflineLv.name, wallet_->offline.button,
         &DataManager::offline},
    };
    bought_.assign(upgrades_.size(), 0);
    return true;
}

void AutoPlayer::Frame() {
    engine::Input* input = engine::Input::Find(scene_);
    if (!input) return;
    const double now = scene_.time().unscaledTime();
    if (!found_) {
        if (tried_) return;
        tried_ = true;
        found_ = FindObjects();
        if (!found_) return;
        idleSince_ = now;
    }
    // Whether the view has settled matters to the posing only (finding the main camera walks the scene).
    if (const engine::Camera* camera = stage_ == Stage::Posing ? engine::Camera::main(scene_) : nullptr) {
        const Vector3 at = camera->transform().position();
        if (Distance(at, lastCamera_) > 1e-4f) cameraStillSince_ = now;
        lastCamera_ = at;
    }
    if (inLevel_ && !stuckReported_ && now - levelStartedAt_ > kStuckSeconds) {
        stuckReported_ = true;
        gaveUp_ = true;
        Log::Error(
            "autoplay: level {} has not ended {:.0f} s after its start; the player gives up and ends "
            "the run",
            levelsFinished_ + 1, kStuckSeconds);
        if (engine::FrameLoop* loop = engine::FrameLoop::Find(scene_)) loop->Quit();
    }
    if (finger_.busy())
        idleSince_ = now;
    else if (!quit_ && now >= idleSince_ + pause_)
        Decide(now);
    finger_.Feed(*input, now);
    if (finger_.busy()) idleSince_ = now;
    if (engine::RectTransform* touch = touch_.get()) {
        if (touch->gameObject().activeSelf() != finger_.down()) touch->gameObject().SetActive(finger_.down());
        if (finger_.down()) touch->SetAnchoredPosition(finger_.position());
    }
}

void AutoPlayer::Pause(double now, float from, float to) {
    idleSince_ = now;
    pause_ = random_.Range(from, to);
}

bool AutoPlayer::Noticed(const void* what, double now) {
    if (noticed_ != what) {
        noticed_ = what;
        noticedAt_ = now + random_.Range(kReactionFrom, kReactionTo);
        return false;
    }
    if (now < noticedAt_) return false;
    noticed_ = nullptr;
    return true;
}

std::optional<Vector2> AutoPlayer::Pressable(const engine::GameObject* object) {
    if (!Active(object)) return std::nullopt;
    if (const auto* button = object->GetComponent<engine::Button>(); button && !button->IsInteractable())
        return std::nullopt;
    const auto* rect = object->GetComponent<engine::RectTransform>();
    engine::UiSystem* ui = scene_.GetService<engine::UiSystem>();
    if (!rect || !rect->rootCanvas() || !ui) return std::nullopt;
    auto reaches = [&](const Vector2& point) {
        const engine::Graphic* hit = ui->Raycast(point);
        return hit && (&hit->gameObject() == object || hit->transform().IsChildOf(object->transform()));
    };
    // The centre, else (something small lies over it) a point around it, still well inside.
    const engine::UiRect area = rect->ScreenRect();
    const Vector2 centre = area.center();
    if (reaches(centre)) return centre;
    for (int i = 0; i < kAroundPoints; ++i) {
        const float angle =
            2.0f * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(kAroundPoints);
        const Vector2 point =
            centre + kAroundReach * 0.5f * area.size * Vector2(std::cos(angle), std::sin(angle));
        if (reaches(point)) return point;
    }
    return std::nullopt;
}

void AutoPlayer::Decide(double now) {
    pause_ = 0.0;
    // A full-screen ad takes every press: close it first.
    if (Active(adFullScreen_.get())) {
        if (finger_.down()) {  // an ad over a drag or a push ends it
            finger_.Up();
            holding_ = steerHeld_ = false;
            return;
        }
        // A rewarded video it chose to watch stays until its reward has come.
        if (VideoManager::hasOnRewarded()) return;
        if (const auto point = Pressable(adClose_.get()); point && Noticed(adClose_.get(), now)) {
            Log::Info("autoplay: closing the full-screen ad");
            finger_.Tap(now, *point);
            Pause(now, kPauseFrom, kPauseTo);
        }
        return;
    }
    switch (stage_) {
        case Stage::StartView:
        case Stage::Waiting:
            InStartView(now);
            return;
        case Stage::Posing:
            Pose(now);
            return;
        case Stage::Riding:
            Ride(now);
            return;
    }
}

bool AutoPlayer::InStartView(double now) {
    // A drop press that did not take: the button still shows.
    if (stage_ == Stage::Waiting) {
        if (const auto drop = Pressable(dropButton_.get())) {
            if (Noticed(dropButton_.get(), now)) {
                finger_.Tap(now, *drop);
                Pause(now, kPauseFrom, kPauseTo);
            }
            return true;
        }
    }
    // The offline earnings' panel, when it shows (it rests shrunk to nothing when it does not).
    if (offlinePanel_ && Active(&offlinePanel_->gameObject()) &&
        offlinePanel_->transform().localScale().x > 0.01f) {
        if (const auto claim = Pressable(offlineClaim_.get()); claim && Noticed(offlineClaim_.get(), now)) {
            Log::Info("autoplay: claimed the offline earnings, {}", offlinePanel_->offlineRewardMoney);
            finger_.Tap(now, *claim);
            Pause(now, kPauseFrom, kPauseTo);
        }
        // Claimed, it shrinks away; until then its card takes the presses.
        return true;
    }
    const std::optional<Vector2> start = Pressable(startButton_.get());
    if (!start) return false;
    engine::SettingsStore& store = engine::Settings::Of(scene_);
    if (inLevel_ && !moneyBeforeShopping_) {
        levelEndedAt_ = now;
        moneyBeforeShopping_ = Read(store, PrefKeys::TotalMoney);
    }
    if (Shop(now)) return true;
    if (inLevel_) {
        FinishLevel();
        if (quit_) return true;
    } else if (std::any_of(bought_.begin(), bought_.end(), [](int n) { return n > 0; })) {
        Log::Info("autoplay: before level {} bought {}, total {}", levelsFinished_ + 1, Purchases(),
                  Read(store, PrefKeys::TotalMoney));
        std::fill(bought_.begin(), bought_.end(), 0);
    }
    // The field refilled by a rewarded video, when it is offered and the player was told to watch it.
    if (options_.watchRewarded) {
        if (const auto refill = Pressable(refillOffer_.get())) {
            if (Noticed(refillOffer_.get(), now)) {
                Log::Info("autoplay: watching the rewarded video for more props");
                finger_.Tap(now, *refill);
                Pause(now, kPauseFrom, kPauseTo);
            }
            return true;
        }
    }
    if (Noticed(startButton_.get(), now)) StartLevel(now, *start);
    return true;
}

bool AutoPlayer::Shop(double now) {
    if (options_.policy == PurchasePolicy::None) return false;
    const Upgrade* pick = nullptr;
    std::optional<Vector2> at;
    for (const Upgrade& upgrade : upgrades_) {
        if (options_.policy != PurchasePolicy::Cheapest && options_.policy != upgrade.only) continue;
        if (!upgrade.button) continue;
        const std::optional<Vector2> point = Pressable(&upgrade.button->gameObject());
        if (!point) continue;
        if (!pick || ((*wallet_).*upgrade.upgrade).cost < ((*wallet_).*pick->upgrade).cost) {
            pick = &upgrade;
            at = point;
        }
    }
    if (!pick) return false;
    if (Noticed(pick, now)) {
        ++bought_[static_cast<size_t>(pick - upgrades_.data())];
        finger_.Tap(now, *at);
        Pause(now, kPauseFrom, kPauseTo);
    }
    return true;
}

std::string AutoPlayer::Purchases() const {
    std::string text;
    engine::SettingsStore& store = engine::Settings::Of(scene_);
    for (size_t i = 0; i < upgrades_.size(); ++i) {
        if (bought_[i] == 0) continue;
        if (!text.empty()) text += ", ";
        text += upgrades_[i].name;
        if (bought_[i] > 1) text += fmt::format(" x{}", bought_[i]);
        text += fmt::format(" -> {} {}", upgrades_[i].levelKey, store.GetInt(upgrades_[i].levelKey, 1));
    }
    return text.empty() ? "nothing" : text;
}

void AutoPlayer::StartLevel(double now, const Vector2& point) {
    engine::SettingsStore& store = engine::Settings::Of(scene_);
    finger_.Tap(now, point);
    Pause(now, kPauseFrom, kPauseTo);
    inLevel_ = true;
    stuckReported_ = false;
    stage_ = Stage::Posing;
    levelStartedAt_ = now;
    moneyAtStart_ = Read(store, PrefKeys::TotalMoney);
    propsAtStart_ = box_->propNum;
    moneyBeforeShopping_.reset();
    // The limbs in an order of its own.
    limbOrder_ = {0, 1, 2, 3};
    for (size_t i = limbOrder_.size() - 1; i > 0; --i)
        std::swap(limbOrder_[i], limbOrder_[static_cast<size_t>(random_.Range(0, static_cast<int>(i) + 1))]);
    limbAt_ = 0;
    tries_ = 0;
    holding_ = false;
    dropSpot_.reset();
    poseSet_ = -1;
    steerHeld_ = false;
    steerings_ = 0;
    joystickSince_ = -1.0;
}

void AutoPlayer::FinishLevel() {
    engine::SettingsStore& store = engine::Settings::Of(scene_);
    LevelRecord record;
    record.level = levelsFinished_ + 1;
    record.propsCaught = box_->propNum - propsAtStart_;
    record.moneyEarned = moneyBeforeShopping_.value_or(moneyAtStart_) - moneyAtStart_;
    record.totalMoney = Read(store, PrefKeys::TotalMoney);
    record.priceLv = Read(store, PrefKeys::PriceLv);
    record.valueLv = Read(store, PrefKeys::ValueLv);
    record.offlineLv = Read(store, PrefKeys::OfflineLv);
    record.levelSeconds = levelEndedAt_ - levelStartedAt_;
    Log::Info("autoplay: level {} caught {} props, earned {}, total {}, bought {}, {:.2f} s", record.level,
              record.propsCaught, record.moneyEarned, record.totalMoney, Purchases(), record.levelSeconds);
    std::fill(bought_.begin(), bought_.end(), 0);
    inLevel_ = false;
    stage_ = Stage::StartView;
    ++levelsFinished_;
    for (const auto& listener : listeners_) listener(record);
    if (options_.levels && levelsFinished_ >= *options_.levels) {
        quit_ = true;
        if (engine::FrameLoop* loop = engine::FrameLoop::Find(scene_)) loop->Quit();
    }
}

bool AutoPlayer::Pose(double now) {
    const engine::Camera* camera = engine::Camera::main(scene_);
    if (!camera) return false;
    // A start press that did not take (the button still there a while later) is made again.
    if (!holding_ && now - levelStartedAt_ > kRetryStartSeconds && Pressable(startButton_.get())) {
        inLevel_ = false;
        stage_ = Stage::StartView;
        return false;
    }
    DragToMove& handle = *handles_[static_cast<size_t>(limbOrder_[std::min<size_t>(limbAt_, 3)])];
    // The level's pose set: the one whose markers show.
    const engine::GameObject* target = nullptr;
    for (size_t k = 0; k < handle.targetPos.size(); ++k)
        if (Active(handle.targetPos[k].get())) {
            target = handle.targetPos[k].get();
            poseSet_ = static_cast<int>(k);
        }
    const engine::GameObject* marker = bodyMarkers_[static_cast<size_t>(handle.jointNode)].get();
    auto posed = [&] {
        return target &&
               Distance(marker->transform().position(), target->transform().position()) < kPosedDistance;
    };

    if (holding_) {
        // Holding the handle, the drag done: let go once the marker is on its target, else follow the
        // marker's miss on the screen.
        if (!target || posed() || corrections_ >= kMaxCorrections) {
            finger_.Up();
            holding_ = false;
            if (target && !posed() && ++tries_ < kMaxTries) {
                Pause(now, kPauseFrom, kPauseTo);
                return true;
            }
            ++limbAt_;
            tries_ = 0;
            Pause(now, kPauseFrom, kPauseTo);
            return true;
        }
        const Vector3 want = camera->WorldToScreenPoint(target->transform().position());
        const Vector3 is = camera->WorldToScreenPoint(marker->transform().position());
        ++corrections_;
        finger_.SlideTo(finger_.position() + Vector2(want.x - is.x, want.y - is.y), 0.2);
        pause_ = 0.15;
        return true;
    }

    if (limbAt_ >= limbOrder_.size()) {
        if (const auto done = Pressable(doneButton_.get()); done && Noticed(doneButton_.get(), now)) {
            finger_.Tap(now, *done);
            Pause(now, kPauseFrom, kPauseTo);
            stage_ = Stage::Riding;
            doneAt_ = now;
        }
        return true;
    }
    // The posing view reached and the handles open for a press.
    const bool open = handle.circleCollider2D && handle.circleCollider2D->isActiveAndEnabled();
    if (!target || !open || now - cameraStillSince_ < kSettledSeconds) return false;
    if (posed()) {
        ++limbAt_;
        return true;
    }
    const std::optional<Vector2> from = engine::Input::Find(scene_)->ScreenPointOf(handle.gameObject());
    const Vector3 to = camera->WorldToScreenPoint(target->transform().position());
    if (!from || to.z <= 0.0f) return false;
    if (!Noticed(&handle, now)) return true;
    if (options_.style != PlayStyle::Careful) {
        // A tap on one handle brings the done button; no limb moves.
        finger_.Tap(now, *from);
        Pause(now, kPauseFrom, kPauseTo);
        limbAt_ = limbOrder_.size();
        return true;
    }
    finger_.Down(now, *from);
    finger_.SlideTo(Vector2(to.x, to.y), kDragSeconds);
    holding_ = true;
    corrections_ = 0;
    pause_ = 0.15;
    return true;
}

float AutoPlayer::ChooseDropSpot() {
    // The catch comes from between the feet at the bottom of the drop: the feet of the level's pose,
    // seen from the character (its targets ride with it).
    const Vector3 body = player_->transform().position();
    float offset = 0.0f;
    if (poseSet_ >= 0) {
        const auto foot = [&](size_t limb) {
            return handles_[limb]->targetPos[static_cast<size_t>(poseSet_)]->transform().position().x;
        };
        offset = 0.5f * (foot(2) + foot(3)) - body.x;
    }
    std::vector<Vector2> props;  // x and z of the props lying within reach of the character's path
    for (const engine::Transform* prop : propField_->children()) {
        if (!prop->gameObject().activeInHierarchy() || !prop->gameObject().CompareTag(scene_names::kProp))
            continue;
        const Vector3 at = prop->position();
        if (std::abs(at.z - body.z) < kCatchRadius) props.emplace_back(at.x, at.z);
    }
    // Each spot weighs the props around the feet there, the nearer the more.
    const float last = steering_->rightBoundary - kSpotStep;
    std::vector<std::pair<float, float>> spots;
    float best = 0.0f;
    for (float x = kFirstSpot; x <= last + 1e-4f; x += kSpotStep) {
        float score = 0.0f;
        for (const Vector2& p : props) {
            const float d = glm::length(p - Vector2(x + offset, body.z));
            if (d < kCatchRadius) score += 1.0f - d / kCatchRadius;
        }
        spots.emplace_back(x, score);
        best = std::max(best, score);
    }
    std::vector<float> choice;
    for (const auto& [x, score] : spots)
        if (score >= kNearlyAsFull * best) choice.push_back(x);
    return choice[static_cast<size_t>(random_.Range(0, static_cast<int>(choice.size())))];
}

bool AutoPlayer::Ride(double now) {
    const bool joystickOn = joystick_->IsActiveAndEnabled() && steering_->isActiveAndEnabled();
    if (!joystickOn) {
        // A done press that did not take (the button still there a while later) is made again.
        if (joystickSince_ < 0.0 && now - doneAt_ > kRetryStartSeconds && Pressable(doneButton_.get())) {
            stage_ = Stage::Posing;
            return false;
        }
        if (steerHeld_) {
            finger_.Up();
            steerHeld_ = false;
        }
        // The ride ended without the player's drop (the count-down ran out).
        if (joystickSince_ >= 0.0) stage_ = Stage::Waiting;
        return false;
    }
    if (joystickSince_ < 0.0) joystickSince_ = now;
    // The touch area is put over the joystick's model a little after the ride starts: it must have
    // stayed where it is for a moment.
    if (const auto* area = joystick_->gameObject().GetComponent<engine::RectTransform>()) {
        const Vector2 centre = area->ScreenRect().center();
        if (glm::length(centre - joystickAt_) > 0.5f) joystickSince_ = now;
        joystickAt_ = centre;
    }
    const float x = player_->transform().position().x;
    if (steerHeld_) {
        const float left = (*dropSpot_ - x) * steerDirection_;
        if (left <= kLetGoDistance || now - steerSince_ > kMaxPushSeconds) {
            finger_.Up();
            steerHeld_ = false;
            Pause(now, kPauseFrom, kPauseTo);
        }
        return true;
    }
    if (now - joystickSince_ < kJoystickSettledSeconds || options_.style == PlayStyle::Careless) return false;
    if (!dropSpot_) dropSpot_ = ChooseDropSpot();
    if (std::abs(*dropSpot_ - x) > kSteerAgainDistance && steerings_ < kMaxPushes) {
        const auto* rect = joystick_->gameObject().GetComponent<engine::RectTransform>();
        const std::optional<Vector2> centre = Pressable(&joystick_->gameObject());
        if (!rect || !centre) return false;
        if (!Noticed(joystick_.get(), now)) return true;
        const engine::UiRect area = rect->ScreenRect();
        const float radius = 0.5f * std::min(area.width(), area.height());
        steerDirection_ = *dropSpot_ > x ? 1.0f : -1.0f;
        finger_.Down(now, *centre);
        const float push =
            std::clamp(kPush * std::abs(*dropSpot_ - x) / kFullPushDistance, kGentlestPush, kPush);
        finger_.SlideTo(*centre + Vector2(steerDirection_ * push * radius, 0.0f), kPushSeconds);
        steerHeld_ = true;
        steerSince_ = now;
        ++steerings_;
        return true;
    }
    if (const auto drop = Pressable(dropButton_.get()); drop && Noticed(dropButton_.get(), now)) {
        finger_.Tap(now, *drop);
        Pause(now, kPauseFrom, kPauseTo);
        stage_ = Stage::Waiting;
    }
    return true;
}

}  // namespace game
