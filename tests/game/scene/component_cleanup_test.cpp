// Every game component of the real scene cleans up after itself and can be copied: destroying the
// scene leaves no event handler behind, and a copy's references point into the copy where the
// original's pointed into the original.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/game_component.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;

// Adds an object before its children. The copy test relies on this order: an object is copied
// before its descendants are, so their copies have not yet added siblings inside its tree.
void CollectObjects(const Transform& transform, std::vector<GameObject*>& out) {
    out.push_back(&transform.gameObject());
    for (const Transform* child : transform.children()) CollectObjects(*child, out);
}

// Returns a snapshot of plain pointers that own nothing. Objects instantiated while a caller loops
// over it are not visited.
std::vector<GameObject*> AllObjects(const engine::Scene& scene) {
    std::vector<GameObject*> objects;
    for (const Transform* root : scene.roots()) CollectObjects(*root, objects);
    return objects;
}

/// The child indices that lead from `root` to `object`, or nothing when `object` is outside `root`.
std::optional<std::vector<int>> PathFrom(const GameObject& root, const GameObject& object) {
    // Indices are gathered while climbing from `object`, so they come deepest first and are
    // reversed on return. For child 2 of the root's child 0, the climb collects 2, then 0, and
    // returns {0, 2}. When `object` is `root`, the path is empty but still a value, unlike the
    // nullopt for an object outside.
    std::vector<int> path;
    for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        if (at == &root.transform()) return std::vector<int>(path.rbegin(), path.rend());
        const Transform* parent = at->parent();
        if (!parent) break;
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->GetChild(i) == at) path.push_back(i);
    }
    return std::nullopt;
}

// The inverse of PathFrom: an empty path gives `root` itself. The path must fit the tree it is
// followed in, so a copy has to keep its original's child order.
const GameObject* Follow(const GameObject& root, const std::vector<int>& path) {
    const Transform* at = &root.transform();
    for (const int i : path) at = at->GetChild(i);
    return &at->gameObject();
}

// Keeps the order of the object's component list, which lets the copy test pair originals and
// copies by index.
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
    // Without a listener at this point, the checks after the destruction would pass without
    // testing anything.
    ASSERT_TRUE(listening) << "the scene should listen to something before it is destroyed";

    // Only game components are destroyed and their objects stay. The loop walks the component list
    // while it asks for the destroys, so it needs that list to stay unchanged until the frame
    // below.
    for (GameObject* object : AllObjects(scene))
        for (const auto& component : object->components())
            if (dynamic_cast<GameComponent*>(component.get())) scene.Destroy(*component);
    scene.Frame(kDt);
    for (int32_t e = 0; e < kMyEventTypeCount; ++e) {
        const auto eventType = static_cast<MyEventType>(e);
        EXPECT_FALSE(EventCenter::HasListeners(eventType)) << ToString(eventType) << " still has handlers";
    }
}

TEST_F(ComponentCleanup, ACopyOfEachComponentPointsIntoItsCopy) {
    scene.Load();
    // Gives the components some frames to run first, so the copies are taken from a scene in use.
    Run(0.1f);
    std::vector<std::string> checked;
    int intoTheCopy = 0;
    for (GameObject* object : AllObjects(scene)) {
        const std::vector<const GameComponent*> originals = GameComponentsOf(*object);
        if (originals.empty()) continue;
        // The copy goes under the same parent, so references to things outside the object's own
        // tree have the same surroundings as the original's.
        GameObject& copy = scene.Instantiate(*object, object->transform().parent());
        const std::vector<const GameComponent*> copies = GameComponentsOf(copy);
        // Stops the test on a mismatch, because the loop below indexes both lists with `i`.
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
                // A reference into the original's tree must lead to the same place in the copy:
                // one to the object itself has an empty path and must become the copy. A reference
                // to anything outside must stay as it was.
                if (path) {
                    EXPECT_EQ(after[r], Follow(copy, *path))
                        << "reference " << r << " still points into the original";
                    ++intoTheCopy;
                } else {
                    EXPECT_EQ(after[r], before[r]) << "reference " << r << " to " << before[r]->name();
                }
            }
            checked.push_back(original.TypeName());
        }
    }
    EXPECT_FALSE(checked.empty());
    // Guards against a pass in which the inner branch was never reached.
    EXPECT_GT(intoTheCopy, 0) << "no component of the scene refers into its own tree";
}

}  // namespace
}  // namespace game
