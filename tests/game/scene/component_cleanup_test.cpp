// Every game component of the real scene cleans up after itself and can be copied: destroying the
// scene leaves no event handler behind, and a copy's references point into the copy where the
// original's pointed into the original.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "game/core/game_component.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;

// Depth-first walk that puts an object before its children. It appends to `out` without clearing
// it, which lets AllObjects gather several roots in one list.
void CollectObjects(const Transform& transform, std::vector<GameObject*>& out) {
    out.push_back(&transform.gameObject());
    for (const Transform* child : transform.children()) CollectObjects(*child, out);
}

// The result is a snapshot: objects instantiated later are not in it, so a test may add copies to
// the scene while looping over it.
std::vector<GameObject*> AllObjects(const engine::Scene& scene) {
    std::vector<GameObject*> objects;
    for (const Transform* root : scene.roots()) CollectObjects(*root, objects);
    return objects;
}

/// The child indices that lead from `root` to `object`, or nothing when `object` is outside `root`.
std::optional<std::vector<int>> PathFrom(const GameObject& root, const GameObject& object) {
    // The climb starts at `object`, so indices are gathered innermost first and returned reversed.
    // For child 2 of the root's child 0, `path` collects {2, 0} and the caller gets {0, 2}.
    std::vector<int> path;
    for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        // Tested before the parent is looked up, so `root` itself gives an empty path, which is
        // different from nothing.
        if (at == &root.transform()) return std::vector<int>(path.rbegin(), path.rend());
        const Transform* parent = at->parent();
        if (!parent) break;
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->GetChild(i) == at) path.push_back(i);
    }
    // The climb reached the top of the hierarchy without meeting `root`.
    return std::nullopt;
}

// The inverse of PathFrom, usable on another tree with the same child order. An empty path gives
// `root` itself; indices are not checked here, so the tree must have the children the path names.
const GameObject* Follow(const GameObject& root, const std::vector<int>& path) {
    const Transform* at = &root.transform();
    for (const int i : path) at = at->GetChild(i);
    return &at->gameObject();
}

// Keeps the order of the object's component list, which is what lets the copy test pair an
// original with its copy by index.
std::vector<const GameComponent*> GameComponentsOf(const GameObject& object) {
    std::vector<const GameComponent*> found;
    for (const auto& component : object.components())
        if (const auto* game = dynamic_cast<const GameComponent*>(component.get())) found.push_back(game);
    return found;
}

class ComponentCleanup : public testing::GameSceneTest {};

TEST_F(ComponentCleanup, DestroyingEveryComponentLeavesNoHandlerBehind) {
    scene.Load();
    Run(0.5f);
    bool listening = false;
    for (int32_t e = 0; e < kMyEventTypeCount; ++e)
        listening = listening || EventCenter::HasListeners(static_cast<MyEventType>(e));
    // Without this check the test would also pass on a scene that never subscribed to anything.
    ASSERT_TRUE(listening) << "the scene should listen to something before it is destroyed";

    // Only the game's components go; their objects stay. The inner loop walks the list that holds
    // the components being destroyed, so it relies on Destroy leaving that list alone until the
    // frame below.
    for (GameObject* object : AllObjects(scene))
        for (const auto& component : object->components())
            if (dynamic_cast<GameComponent*>(component.get())) scene.Destroy(*component);
    scene.Frame(kDt);
    for (int32_t e = 0; e < kMyEventTypeCount; ++e) {
        const auto eventType = static_cast<MyEventType>(e);
        EXPECT_FALSE(EventCenter::HasListeners(eventType)) << ToString(eventType) << " still has handlers";
    }
}

// Every signal the game's components listen to: the buttons' clicks, the ad network's notifications,
// the sound and vibration switches, the level sequence's callbacks. Their listeners go first; each
// signal is then fired and reaches nobody (a call would reach freed memory: ASan).
TEST_F(ComponentCleanup, SignalsFiredAfterTheirListenersAreGoneCallNobody) {
    scene.Load();
    Run(0.5f);
    engine::AdNetworkEvents& ads = engine::AdNetwork::Current().events();
    const std::vector<engine::Button*> buttons = scene.FindObjectsOfType<engine::Button>();
    size_t clickListeners = 0;
    for (const engine::Button* button : buttons) clickListeners += button->onClick.slotCount();
    ASSERT_GT(clickListeners, 0u);
    // Exactly one, because the fixture installs a fresh ad client before the scene is built, so no
    // handler of an earlier test is counted.
    ASSERT_EQ(ads.sdkInitializationCompleted.slotCount(), 1u) << "the ad placements listen";

    for (GameObject* object : AllObjects(scene))
        for (const auto& component : object->components())
            if (dynamic_cast<GameComponent*>(component.get())) scene.Destroy(*component);
    scene.Frame(kDt);

    for (const engine::Button* button : buttons) EXPECT_EQ(button->onClick.slotCount(), 0u) << button->name();
    // Drops the lines logged while loading, running and destroying, so whatever is logged from
    // here on comes from the calls below.
    log.Clear();
    const engine::AdError noFill{engine::AdError::NoFill, "No fill"};
    for (engine::Button* button : buttons) button->onClick.Emit();
    ads.sdkInitializationCompleted.Emit();
    ads.interstitialAdReady.Emit();
    ads.interstitialAdLoadFailed.Emit(noFill);
    ads.interstitialAdOpened.Emit();
    ads.interstitialAdShowSucceeded.Emit();
    ads.interstitialAdShowFailed.Emit(noFill);
    ads.interstitialAdClosed.Emit();
    ads.bannerAdLoaded.Emit();
    ads.bannerAdLoadFailed.Emit(noFill);
    ads.rewardedVideoAvailabilityChanged.Emit(true);
    ads.rewardedVideoAdLoadFailed.Emit(noFill);
    ads.rewardedVideoAdOpened.Emit();
    ads.rewardedVideoAdRewarded.Emit();
    ads.rewardedVideoAdShowFailed.Emit(noFill);
    ads.rewardedVideoAdClosed.Emit();
    // These are static calls with no slot count to read here, so the log is what shows whether a
    // listener reacted.
    AudioManager::Switch();
    VibratorManager::Switch();
    LevelManager::SetLevelNumber(7);
    LevelManager::LevelComplete();
    LevelManager::LevelFail();
    // One more frame gives work that a handler put off the chance to log before the check.
    scene.Frame(kDt);
    // Comparing with an empty vector makes a failure print the unexpected lines.
    EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "a listener that is gone was told";
}

TEST_F(ComponentCleanup, ACopyOfEachComponentPointsIntoItsCopy) {
    scene.Load();
    Run(0.1f);
    std::vector<std::string> checked;
    int intoTheCopy = 0;
    for (GameObject* object : AllObjects(scene)) {
        const std::vector<const GameComponent*> originals = GameComponentsOf(*object);
        if (originals.empty()) continue;
        // The copy becomes a sibling of the original. Parents come before children in the
        // snapshot, so when an object is copied, this loop has not yet added any copies inside its
        // own tree.
        GameObject& copy = scene.Instantiate(*object, object->transform().parent());
        const std::vector<const GameComponent*> copies = GameComponentsOf(copy);
        // Must stop the test on a mismatch, since `copies` is indexed by the originals' positions
        // below.
        ASSERT_EQ(copies.size(), originals.size()) << object->name();
        for (size_t i = 0; i < originals.size(); ++i) {
            const GameComponent& original = *originals[i];
            SCOPED_TRACE(original.TypeName() + " on " + object->name());
            const GameComponent* copied = copies[i];
            const std::vector<const GameObject*> before = original.ReferencedObjects();
            const std::vector<const GameObject*> after = copied->ReferencedObjects();
            ASSERT_EQ(after.size(), before.size());
            for (size_t r = 0; r < before.size(); ++r) {
                if (before[r] == nullptr) continue;  // an empty reference, or one the copy fills itself
                const std::optional<std::vector<int>> path = PathFrom(*object, *before[r]);
                if (path) {
                    // A reference to the original's child 0, then its child 2, must now be the
                    // copy's child 0, then its child 2. A reference to the object itself has an
                    // empty path and must become the copy.
                    EXPECT_EQ(after[r], Follow(copy, *path))
                        << "reference " << r << " still points into the original";
                    ++intoTheCopy;
                } else {
                    // A target outside the copied tree, such as a parent or a sibling, was not
                    // duplicated, so both must refer to the same object.
                    EXPECT_EQ(after[r], before[r]) << "reference " << r << " to " << before[r]->name();
                }
            }
            checked.push_back(original.TypeName());
        }
    }
    EXPECT_FALSE(checked.empty());
    // Guards against a pass in which the inward branch above never ran.
    EXPECT_GT(intoTheCopy, 0) << "no component of the scene refers into its own tree";
}

}  // namespace
}  // namespace game
