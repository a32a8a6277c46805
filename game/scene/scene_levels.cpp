// The level sequence: the `LevelManager` with its `LevelOrder` (read from the shipped resource
// "Xml/LevelOrder1"), the three decor layouts it can show, registered as "LevelPrefabs/<name>" under
// the inactive `LevelLayouts`, and `LevelParent` where the shown copy goes. At start the scene's
// control `ShowLevelAtStart` shows the current layout; nothing else drives the sequence.
#include "engine/render/primitives.h"
#include "engine/resources/resources.h"
#include "game/core/level_behaviour.h"
#include "game/core/level_manager.h"
#include "game/core/level_order.h"
#include "game/scene/levels_values.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"

namespace game {

namespace {

namespace lv = scene_values::levels;
using engine::GameObject;
using engine::Vector3;
using scene_kit::AddObject;
using scene_kit::AddShape;
using scene_kit::Lit;

/// The scene's control that shows the current level's layout when the game starts.
class ShowLevelAtStart : public GameComponent {
protected:
    void Start() override {
        if (LevelManager* manager = LevelManager::Instance()) manager->ShowLevel(-1);
    }
};

GameObject& AddLayout(engine::Scene& scene, engine::Transform& holder, const std::string& name) {
    GameObject& root = AddObject(scene, name, &holder);
    root.AddComponent<LevelBehaviour>();
    engine::Resources::Of(scene).AddPrefab("LevelPrefabs/" + name, root);
    return root;
}

void AddBalloons(engine::Scene& scene, engine::Transform& holder) {
    GameObject& root = AddLayout(scene, holder, "DecorBalloons");
    for (int i = 0; i < 3; ++i) {
        AddShape(scene, "Balloon", &root.transform(), engine::MakeSphere(lv::kBalloonRadius, 16, 12),
                 Lit(lv::kBalloonColors[i]), lv::kBalloons[i], Vector3(0.0f),
                 Vector3(1.0f, lv::kBalloonStretch, 1.0f));
        scene_kit::AddRod(scene, "String", &root.transform(), lv::kStringRadius,
                          lv::kBalloons[i] - Vector3(0.0f, lv::kBalloonRadius * lv::kBalloonStretch, 0.0f),
                          lv::kStringsMeet, Lit(lv::kString));
    }
}

void AddToys(engine::Scene& scene, engine::Transform& holder) {
    GameObject& root = AddLayout(scene, holder, "DecorToys");
    for (int i = 0; i < 3; ++i) {
        const float y = lv::kBlockSize * (0.5f + static_cast<float>(i));
        AddShape(scene, "Block", &root.transform(), engine::MakeBox(Vector3(lv::kBlockSize)),
                 Lit(lv::kBlockColors[i]), lv::kBlocksAt + Vector3(0.0f, y, 0.0f),
                 Vector3(0.0f, 17.0f * static_cast<float>(i), 0.0f));
    }
    AddShape(scene, "ToyBall", &root.transform(), engine::MakeSphere(lv::kToyBallRadius, 16, 12),
             Lit(lv::kToyBallColor), lv::kToyBall);
}

void AddPlants(engine::Scene& scene, engine::Transform& holder) {
    GameObject& root = AddLayout(scene, holder, "DecorPlants");
    AddShape(scene, "Shelf", &root.transform(), engine::MakeBox(lv::kShelfSize), Lit(lv::kShelfColor),
             lv::kShelf);
    for (const float x : lv::kPotXs) {
        const Vector3 pot = lv::kShelf + Vector3(x, lv::kShelfSize.y * 0.5f + lv::kPotHeight * 0.5f, 0.0f);
        AddShape(scene, "Pot", &root.transform(), engine::MakeCylinder(lv::kPotRadius, lv::kPotHeight, 16),
                 Lit(scene_values::palette::kPlantPot), pot);
        AddShape(scene, "Leaves", &root.transform(), engine::MakeSphere(lv::kLeavesRadius, 12, 8),
                 Lit(scene_values::palette::kPlantLeaves),
                 pot + Vector3(0.0f, lv::kPotHeight * 0.5f + 0.1f, 0.0f));
    }
}

}  // namespace

void BuildLevelSequence(engine::Scene& scene) {
    GameObject& layouts = AddObject(scene, "LevelLayouts", nullptr);
    layouts.SetActive(false);  // the originals never show; ShowLevel shows a copy
    AddBalloons(scene, layouts.transform());
    AddToys(scene, layouts.transform());
    AddPlants(scene, layouts.transform());

    GameObject& parent = AddObject(scene, "LevelParent", nullptr, lv::kLevelParent);
    GameObject& managerObject = AddObject(scene, "LevelManager", nullptr);
    auto& order = AddObject(scene, "LevelOrder", &managerObject.transform()).AddComponent<LevelOrder>();
    order.autoLoadOrder = true;
    order.orderId = 1;
    order.levelOrder = {"DecorBalloons"};  // what stays when the resource cannot be read
    auto& manager = managerObject.AddComponent<LevelManager>();
    manager.levelParent = &parent.transform();
    managerObject.AddComponent<ShowLevelAtStart>();
}

}  // namespace game
