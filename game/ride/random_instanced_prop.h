#pragma once
// RandomInstancedProp, on the spawner: fills the field with props on RandomProp (the price level, sent
// by the wallet at start-up and after each price upgrade): twelve a level, of the kind of the level.
// Props are never taken away here: every broadcast adds to those already in the scene. A stored level
// beyond the game's 20 (a corrupt store) makes the props of level 20, with one warning line, instead of
// millions of them; a level of 0 or less makes none. A prop is never made inside the props at rest: its
// spot is raised above those under it (a high pile reaches into the spawn height), so it falls onto the
// pile instead of shaking inside it for ever.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/core/game_component.h"

namespace game {

class RandomInstancedProp : public GameComponent {
public:
    RandomInstancedProp();

    /// The highest price level the game reaches, and the props one level adds.
    static constexpr int kTopLevel = 20;
    static constexpr int kPropsPerLevel = 12;

    /// The prop kinds, index 0 to 3 (templates; the copies become children of this object).
    std::vector<engine::Ref<engine::GameObject>> prop;
    /// The spot last drawn (raised above the props at rest under it), in this object's space.
    float areaX = 0.0f;
    float areaY = 0.0f;
    float areaZ = 0.0f;

    /// Handler of RandomProp: makes the props of price level `level`.
    void RandomInstantiate(int level);
    /// Makes one prop from `_prop` at a random spot; the copy, or nullptr without a template.
    engine::GameObject* NewProp(engine::GameObject* _prop);

protected:
    void Awake() override;

private:
    /// A prop asleep among this object's children: where it is (this object's space) and the radius
    /// that holds its colliders.
    struct Resting {
        engine::Vector3 at;
        float reach;
    };
    void NoteResting();
    /// The height at `spot` at which a prop of `reach` clears every resting prop.
    [[nodiscard]] float LiftedAbove(const engine::Vector3& spot, float reach) const;

    std::vector<Resting> resting_;
};

}  // namespace game
