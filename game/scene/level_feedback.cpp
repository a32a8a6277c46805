/*
 * Turns level events and per-frame changes into sounds, "+1" labels, a running count and a results
 * card. The event handlers play their sound and set or clear the level's counters, while
 * LateUpdate compares the prop holder, the elevator and the box with what it remembered from the
 * frame before. The drop starts the counting and notes the stored money; the box becoming active
 * ends it and takes the base for the card; the start panel resets both for the next level.
 */
#include "game/scene/level_feedback.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/my_event_type.h"
#include "game/core/pop.h"
#include "game/core/pref_keys.h"
#include "game/ride/box.h"

namespace game {

using engine::TweenService;
using engine::Vector3;

LevelFeedback::LevelFeedback() {
    DeclareReference(&LevelFeedback::voice);
    DeclareReference(&LevelFeedback::propParent);
    DeclareReference(&LevelFeedback::elevator);
    DeclareReference(&LevelFeedback::box);
    DeclareReference(&LevelFeedback::wallet);
    DeclareReference(&LevelFeedback::pops);
    DeclareReference(&LevelFeedback::counter);
    DeclareReference(&LevelFeedback::counterText);
    DeclareReference(&LevelFeedback::results);
    DeclareReference(&LevelFeedback::resultsCaught);
    DeclareReference(&LevelFeedback::resultsCoins);
}

void LevelFeedback::Awake() {
    Listen(MyEventType::OpenCameraTrigger, &LevelFeedback::OnStart);
    Listen(MyEventType::HideBodySpheres, &LevelFeedback::OnDone);
    Listen(MyEventType::StopCountTimer, &LevelFeedback::OnDrop);
    Listen(MyEventType::ShowStartPanel, &LevelFeedback::OnStartPanel);
}

void LevelFeedback::Purchased() {
    Play(sounds.purchase);
}
void LevelFeedback::Claimed() {
    Play(sounds.claim);
}

void LevelFeedback::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (engine::AudioSource* source = voice.get(); source != nullptr && clip != nullptr)
        source->PlayOneShot(clip);
}

void LevelFeedback::OnStart() {
    Play(sounds.start);
}
void LevelFeedback::OnDone() {
    Play(sounds.done);
}

void LevelFeedback::OnDrop() {
    Play(sounds.drop);
    caught_ = 0;
    counting_ = true;
    moneyBefore_ = Read(engine::Settings::Of(scene()), PrefKeys::TotalMoney);
    ShowCount(0);
}

// Clearing boxOpen_ lets the next opening take a new base. A box still active at the next
// LateUpdate counts as freshly opened and brings the card back.
void LevelFeedback::OnStartPanel() {
    counting_ = false;
    boxOpen_ = false;
    if (counter) counter->SetActive(false);
    if (results) results->SetActive(false);
}

void LevelFeedback::LateUpdate() {
    // The catch: every new child of the prop holder is a prop the limbs took.
    if (propParent) {
        const int held = propParent->childCount();
        if (held > held_) {
            // Relies on new children being appended: going from 3 held to 5 pops children 3 and 4
            // and adds 2 to the count.
            for (int i = held_; i < held; ++i) Pop(propParent->GetChild(i)->position());
            Play(sounds.caught);
            if (counting_) {
                caught_ += held - held_;
                ShowCount(caught_);
            }
        }
        // Also follows a falling count, so that catches after props have left the holder are still
        // noticed.
        held_ = held;
    }
    if (elevator) {
        const bool down = elevator->localPosition().z <= elevatorBottom + 0.01f;
        if (down && !wasDown_) Play(sounds.landing);
        wasDown_ = down;
    }
    if (!box) return;
    const bool open = box->gameObject().activeInHierarchy();
    if (open && !boxOpen_) {
        boxOpen_ = true;
        // Both start at the current count, so props counted before the opening neither sound nor
        // appear on the card.
        boxCounted_ = boxSeen_ = box->propNum;
        counting_ = false;
        if (counter) counter->SetActive(false);
        ShowResults();
    }
    if (open && box->propNum != boxSeen_) {
        // One coin sound a frame however many props came in; a payout when one was settled.
        const bool settled = box->a / 5 != (box->a - (box->propNum - boxSeen_)) / 5;
        // Integer division finds a crossed multiple of five: `a` going from 4 to 6 with two new
        // props gives 0 and 1, a payout.
        Play(settled ? sounds.payout : sounds.coin);
        if (settled && wallet) PopIn(*wallet, 1.25f, 0.12f);
        boxSeen_ = box->propNum;
        ShowResults();
    }
}

void LevelFeedback::Pop(const Vector3& world) {
    if (pops.empty()) return;
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // A point behind the camera has no sensible place on the screen.
    if (screen.z <= 0.0f) return;
    engine::GameObject* pop = pops[nextPop_ % pops.size()].get();
    ++nextPop_;
    if (!pop) return;
    TweenService& tweens = TweenService::Of(scene());
    engine::Transform& t = pop->transform();
    // A label taken again may still be running; its old fade and hide would cut the new pop short.
    // The fade below is targeted at the transform so that this call reaches it too.
    tweens.KillTarget(t);
    pop->SetActive(true);
    t.SetPosition(Vector3(screen.x, screen.y, 0.0f));
    t.SetLocalScale(Vector3(0.0f));
    if (auto* text = pop->GetComponent<engine::Text>()) {
        engine::Vector4 color = text->color;
        // The previous fade left the label transparent.
        color.a = 1.0f;
        text->color = color;
        engine::TweenFade(tweens, *text, 0.0f, popTime).SetTarget(t);
    }
    PopIn(t, 1.3f, 0.15f);
    tweens.MoveY(t, screen.y + popRise, popTime).OnComplete([pop = engine::Ref<engine::GameObject>(pop)] {
        if (pop) pop->SetActive(false);
    });
}

void LevelFeedback::ShowCount(int count) {
    if (!counter) return;
    const bool wasShown = counter->activeSelf();
    counter->SetActive(true);
    if (counterText) counterText->text = "Caught " + std::to_string(count);
    if (!wasShown || count > 0) PopIn(counter->transform(), 1.15f, 0.12f);
}

void LevelFeedback::ShowResults() {
    if (!results) return;
    const bool wasShown = results->activeSelf();
    results->SetActive(true);
    const int32_t counted = box ? box->propNum - boxCounted_ : 0;
    // The change in the whole stored total since the drop, shown as 0 if it fell.
    const int32_t coins = Read(engine::Settings::Of(scene()), PrefKeys::TotalMoney) - moneyBefore_;
    if (resultsCaught) resultsCaught->text = std::to_string(counted) + (counted == 1 ? " prop" : " props");
    if (resultsCoins) resultsCoins->text = "+" + std::to_string(coins > 0 ? coins : 0) + " coins";
    if (!wasShown) PopIn(results->transform(), 1.1f, 0.2f);
}

}  // namespace game
