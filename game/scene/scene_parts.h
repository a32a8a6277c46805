#pragma once
// The scene builders' shared notes: each area (scene_room.cpp, scene_character.cpp,
// scene_posing_aids.cpp, scene_ui.cpp, scene_wallet.cpp, scene_camera.cpp) builds its objects and leaves here
// what the others wire to; BuildGameScene runs them in hierarchy order and then connects the areas. Private
// to game/scene.
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
class OnScreenJoystick;
class RectTransform;
class SkinnedMeshRenderer;
class Text;
}  // namespace engine

namespace game {

class DataManager;

struct SceneParts {
    // The room (scene_room.cpp).
    engine::GameObject* car = nullptr;
    engine::GameObject* elevator = nullptr;
    engine::GameObject* hanger = nullptr;  // under the elevator, in the world's axes
    engine::GameObject* propParent = nullptr;
    /// The spawner, and the four prop kinds it copies (index 0 to 3).
    engine::GameObject* propSpawner = nullptr;
    std::array<engine::GameObject*, 4> propKinds{};

    // The character (scene_character.cpp).
    engine::GameObject* player = nullptr;
    engine::GameObject* hips = nullptr;
    /// The end bones (hands, feet) and the lower bones (forearms, shins), in limb order.
    std::array<engine::GameObject*, 4> limbEnds{};
    std::array<engine::GameObject*, 4> limbMiddles{};
    std::array<engine::GameObject*, 4> handles{};
    std::array<engine::GameObject*, 4> bodyMarkers{};
    /// The body renderer that takes the looks, and the four looks (entry k - 1 for price tier k).
    engine::SkinnedMeshRenderer* body = nullptr;
    std::array<engine::SkinnedMeshRenderer*, 4> looks{};
    /// The drop's catch spheres: between the hands, between the feet, and on each shin.
    engine::GameObject* sphereHands = nullptr;
    engine::GameObject* sphereFeet = nullptr;
    engine::GameObject* sphereLeg1 = nullptr;
    engine::GameObject* sphereLeg2 = nullptr;

    // The posing aids (scene_posing_aids.cpp).
    engine::GameObject* targetPoints = nullptr;
    /// targets[set][limb]: the target markers of each pose set.
    std::array<std::array<engine::GameObject*, 4>, 4> targets{};
    /// The limb shapes spanned between the hands and between the feet.
    engine::GameObject* dynamicMeshUp = nullptr;
    engine::GameObject* dynamicMeshDown = nullptr;

    // The services (game_scene.cpp).
    engine::GameObject* services = nullptr;

    // The user interface (scene_ui.cpp).
    engine::RectTransform* canvas = nullptr;
    engine::RectTransform* upgradePanel = nullptr;
    engine::GameObject* countDown = nullptr;
    engine::GameObject* dropButton = nullptr;
    engine::OnScreenJoystick* onScreenJoystick = nullptr;

    // The wallet (scene_wallet.cpp): the money label and its coin, where the coins fly to, and the
    // wallet's component under the services.
    engine::Text* walletText = nullptr;
    engine::GameObject* walletCoin = nullptr;
    DataManager* dataManager = nullptr;

    // The cameras (scene_camera.cpp).
    engine::GameObject* cameraRig = nullptr;
    engine::GameObject* joystickModel = nullptr;
    /// Where the camera looks from while the car unloads.
    engine::Transform* resultView = nullptr;
};

// The areas, in the order BuildGameScene calls them (which is the scene's hierarchy order).
void BuildCameras(engine::Scene& scene, SceneParts& parts);
void BuildRoom(engine::Scene& scene, SceneParts& parts);
void BuildCharacter(engine::Scene& scene, SceneParts& parts);
void BuildPosingAids(engine::Scene& scene, SceneParts& parts);
/// The drop on the drop button and the count-down (scene_drop.cpp), once the rest is built.
void BuildDrop(SceneParts& parts);
void BuildServices(engine::Scene& scene, SceneParts& parts);
/// The ad placements under the services object (scene_ads.cpp).
void BuildAdPlacements(engine::Scene& scene, engine::GameObject& services);
void BuildUserInterface(engine::Scene& scene, SceneParts& parts);
/// The music and effects players and the audio manager, under the services object (scene_sound.cpp).
void BuildSound(engine::Scene& scene, engine::GameObject& services);
/// The sound button in the HUD, beside the vibration button (scene_sound.cpp).
void BuildSoundButton(engine::Scene& scene, SceneParts& parts);
/// The props' behaviour (scene_props.cpp): on objects of the room and the character, and the drain.
void BuildProps(engine::Scene& scene, SceneParts& parts);
/// The wallet (scene_wallet.cpp): its label, the upgrade panel's buttons, the wallet's component under
/// the services and the effects of a purchase at the character. After the user interface.
void BuildWallet(engine::Scene& scene, SceneParts& parts);
/// The offline earnings (scene_offline.cpp): the panel "OfflineIMG" over the HUD, wired to the wallet,
/// and the timer that saves the time under the services. After the wallet.
void BuildOfflineEarnings(engine::Scene& scene, SceneParts& parts);
/// The developer hooks under the services object: the frame-rate target and the first-run mark, and
/// with `screenshotKey` the screenshot key (scene_devtools.cpp).
void BuildDeveloperHooks(engine::Scene& scene, engine::GameObject& services, bool screenshotKey);
/// The level sequencer with its order and the decor layouts it shows (scene_levels.cpp).
void BuildLevelSequence(engine::Scene& scene);
/// The coin flight's panel, template and end point over the rest of the HUD, the coin demo panel, and
/// the Box on the box's trigger volume (scene_coins.cpp).
void BuildCoins(engine::Scene& scene, SceneParts& parts);
/// A level's feedback (scene_feedback.cpp): its sounds, the "+1" of a catch, the running count and the
/// results card over the rest of the HUD. After the coins and the drop.
void BuildFeedback(engine::Scene& scene, SceneParts& parts);
/// The offer of a rewarded video that refills the field, on the HUD above the start button
/// (scene_ads.cpp). After the props and the user interface.
void BuildRefillOffer(engine::Scene& scene, SceneParts& parts);
/// The references from one area to another, once every area is built.
void ConnectCameras(SceneParts& parts);

}  // namespace game
