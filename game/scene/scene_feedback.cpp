// A level's feedback in the scene: LevelFeedback under the services, with the effects player's source
// and the synthesised sounds, the prop holder, the elevator and the box to watch, and on the canvas
// (over the rest of the HUD) its "+1" labels, the running count and the results card; the clicks of
// the upgrade buttons and of the offline claim routed to it. Values in feedback_values.h.
#include <stdexcept>
#include <string>

#include "engine/audio/synth.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "game/economy/data_manager.h"
#include "game/ride/box.h"
#include "game/scene/feedback_values.h"
#include "game/scene/level_feedback.h"
#include "game/scene/ride_values.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"

namespace game {
namespace {

namespace fv = scene_values::feedback;
using engine::SoundEffect;
using scene_kit::AddImage;
using scene_kit::AddLabel;
using scene_kit::AddUi;

// Goes through AddLabel and then overrides only the alignment, so the text stays in the middle of
// its rect as its length changes, for example from "Caught 0" to "Caught 12". The returned
// reference lets the caller keep the label for later updates; the "+1" labels ignore it because
// their text is fixed.
engine::Text& AddCentredLabel(engine::RectTransform& rect, std::string_view text, int size,
                              const engine::Vector4& color) {
    engine::Text& label = AddLabel(rect, std::string(text), size, color);
    label.alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

}  // namespace

// Runs after BuildCoins, which puts the Box component on the "Box" object. The services, prop
// holder, elevator, wallet coin, canvas and data manager in parts must already be set, because
// they are dereferenced without a null check.
void BuildFeedback(engine::Scene& scene, SceneParts& parts) {
    auto& feedback = scene_kit::AddObject(scene, "LevelFeedback", &parts.services->transform())
                         .AddComponent<LevelFeedback>();
    // The effects player is optional: without an "SFXManager" child, voice keeps its default and
    // building goes on.
    if (engine::Transform* effects = parts.services->transform().Find("SFXManager"))
        feedback.voice = effects->gameObject().GetComponent<engine::AudioSource>();
    // The list is positional: only its place identifies a sound here, so inserting or moving an
    // entry shifts the ones after it.
    feedback.sounds = {
        engine::MakeEffectSound(SoundEffect::RiseSweep), engine::MakeEffectSound(SoundEffect::Confirm),
        engine::MakeEffectSound(SoundEffect::FallSweep), engine::MakeEffectSound(SoundEffect::Thud),
        engine::MakeEffectSound(SoundEffect::Tick),      engine::MakeEffectSound(SoundEffect::Coin),
        engine::MakeEffectSound(SoundEffect::CashIn),    engine::MakeEffectSound(SoundEffect::Purchase),
        engine::MakeEffectSound(SoundEffect::Sparkle)};
    feedback.propParent = &parts.propParent->transform();
    feedback.elevator = &parts.elevator->transform();
    feedback.elevatorBottom = scene_values::elevator::kBottomZ;
    // Both the object and its component are checked, since the trigger volume can exist before
    // BuildCoins has added Box to it. BuildCoins only logs a missing volume; here it stops the
    // build with an exception.
    engine::GameObject* box = scene.Find("Box");
    if (!box || !box->GetComponent<Box>()) throw std::logic_error("BuildFeedback: the scene has no Box yet");
    feedback.box = box->GetComponent<Box>();
    // The same transform the box's coins fly to, so feedback placed there meets their landing
    // point.
    feedback.wallet = &parts.walletCoin->transform();

    engine::Transform& canvas = parts.canvas->transform();
    engine::RectTransform& popHolder = scene_kit::AddFill(scene, "CatchPops", canvas);
    // A fixed pool of labels, all built at the same place and named from "CatchPop1". They start
    // hidden and stay reachable through feedback.pops.
    for (int i = 0; i < fv::ui::kPops; ++i) {
        engine::RectTransform& pop =
            AddUi(scene, "CatchPop" + std::to_string(i + 1), popHolder.transform(), fv::ui::kPop);
        AddCentredLabel(pop, fv::ui::kPopWord, fv::ui::kPopTextSize, fv::palette::kPop);
        pop.gameObject().SetActive(false);
        feedback.pops.emplace_back(pop.gameObject());
    }
    feedback.popRise = fv::ui::kPopRise;
    feedback.popTime = fv::ui::kPopTime;

    engine::RectTransform& counter = AddUi(scene, "CatchCounter", canvas, fv::ui::kCounter);
    // The texture is made at the rect's own size, truncated to whole pixels, so the corner radius
    // is not stretched. The final false keeps the image from taking the pointer, so buttons
    // beneath it still work.
    AddImage(counter,
             engine::MakeRoundedRectTexture(static_cast<int>(fv::ui::kCounter.size.x),
                                            static_cast<int>(fv::ui::kCounter.size.y),
                                            fv::ui::kCounterCornerRadius),
             fv::palette::kCounter, false);
    // The text sits on a child as large as the counter, so it centres on the background and hides
    // with it.
    feedback.counterText =
        &AddCentredLabel(AddUi(scene, "CatchCounterText", counter.transform(),
                               {fv::ui::kCenter, fv::ui::kCenter, {0.0f, 0.0f}, fv::ui::kCounter.size}),
                         "Caught 0", fv::ui::kCounterTextSize, scene_values::palette::kUiWhite);
    counter.gameObject().SetActive(false);
    feedback.counter = &counter.gameObject();

    // Both result lines are children of the card, so switching the card alone shows or hides them
    // together. Their texts here are placeholders.
    engine::RectTransform& card = AddUi(scene, "LevelResults", canvas, fv::ui::kResults);
    AddImage(card,
             engine::MakeRoundedRectTexture(static_cast<int>(fv::ui::kResults.size.x),
                                            static_cast<int>(fv::ui::kResults.size.y),
                                            fv::ui::kResultsCornerRadius),
             fv::palette::kCard, false);
    feedback.resultsCaught =
        &AddCentredLabel(AddUi(scene, "LevelResultsCaught", card.transform(), fv::ui::kResultsCaught),
                         "0 props", fv::ui::kResultsCaughtSize, fv::palette::kInk);
    feedback.resultsCoins =
        &AddCentredLabel(AddUi(scene, "LevelResultsCoins", card.transform(), fv::ui::kResultsCoins),
                         "+0 coins", fv::ui::kResultsCoinsSize, fv::palette::kCoins);
    card.gameObject().SetActive(false);
    feedback.results = &card.gameObject();

    // The clicks that buy and claim: the wallet's buttons, which take a press only when it goes through.
    for (engine::Button* button :
         {parts.dataManager->price.button.get(), parts.dataManager->value.button.get(),
          parts.dataManager->offline.button.get()})
        if (button) feedback.Connect(button->onClick, &LevelFeedback::Purchased);
    // The claim has its own handler, apart from the three purchase buttons above that share
    // Purchased. A null button is skipped, leaving its click without feedback.
    if (engine::Button* claim = parts.dataManager->offlineClaimBtn.get())
        feedback.Connect(claim->onClick, &LevelFeedback::Claimed);
}

}  // namespace game
