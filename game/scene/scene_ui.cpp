// The user interface over the 3D view: the canvas, the level label, the vibration button, the start
// button, the on-screen joystick's touch area with the steer hint, the count-down, the drop button, the done
// button and the upgrade panel, in drawing order (later ones over earlier ones). The posing aids add the
// reference picture and the guide hand on top (scene_posing_aids.cpp).
#include <algorithm>
#include <string>

#include "engine/camera/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_joystick.h"
#include "engine/ui/sprite.h"
#include "game/posing/done_btn.h"
#include "game/posing/start_game.h"
#include "game/ride/joystick_area.h"
#include "game/ride/steer_hint.h"
#include "game/scene/procedural_art.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"
#include "game/scene/scene_values.h"
#include "game/scene/ui_values.h"
#include "game/services/level_text.h"
#include "game/services/panel_tween.h"
#include "game/services/vibrator_btn_ui.h"

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;
using scene_kit::AddImage;
using scene_kit::AddLabel;
using scene_kit::AddUi;
namespace sv = scene_values;
namespace ui = scene_values::ui;
namespace palette = scene_values::palette;

std::shared_ptr<engine::Texture> ButtonTexture() {
    static const std::shared_ptr<engine::Texture> texture = engine::MakeRoundedRectTexture(
        ui::kButtonTextureWidth, ui::kButtonTextureHeight, ui::kButtonCornerRadius);
    return texture;
}

// A button of `color` with a white label as its first child.
GameObject& AddButton(engine::Scene& scene, std::string name, engine::Transform& parent,
                      const ui::Place& place, const std::shared_ptr<engine::Texture>& face,
                      const engine::Vector4& color, std::string text, int fontSize) {
    RectTransform& rect = AddUi(scene, name, parent, place);
    AddImage(rect, face, color, true);
    rect.gameObject().AddComponent<engine::Button>();
    RectTransform& label = scene_kit::AddFill(scene, name + "Text", rect.transform());
    AddLabel(label, std::move(text), fontSize, palette::kUiWhite);
    return rect.gameObject();
}

void BuildHud(engine::Scene& scene, SceneParts& parts) {
    engine::Transform& canvas = parts.canvas->transform();
    // The level label, written once before the first frame, on its pill (drawn first, so beneath).
    RectTransform& pill = AddUi(scene, "LevelPill", canvas, ui::kLevelPill);
    AddImage(
        pill,
        engine::MakeRoundedRectTexture(static_cast<int>(ui::kLevelPill.size.x),
                                       static_cast<int>(ui::kLevelPill.size.y), ui::kLevelPillCornerRadius),
        palette::kLevelPill, false);
    RectTransform& level = AddUi(scene, "LevelText", canvas, ui::kLevelText);
    AddLabel(level, std::string(ui::kLevelWord), ui::kLevelTextSize, palette::kInk);
    level.gameObject().AddComponent<LevelText>();

    // The vibration switch; its image shows the on or off icon.
    RectTransform& vibration = AddUi(scene, "VibratorBtn", canvas, ui::kVibrationButton);
    auto on = engine::Sprite::Whole(procedural_art::MakeVibrationIcon(ui::kIconSize, true), "VibrationOn");
    auto off = engine::Sprite::Whole(procedural_art::MakeVibrationIcon(ui::kIconSize, false), "VibrationOff");
    auto& icon = AddImage(vibration, nullptr, palette::kUiWhite, true);
    icon.sprite = on;
    auto& switchButton = vibration.gameObject().AddComponent<engine::Button>();
    auto& vibratorButton = vibration.gameObject().AddComponent<VibratorBtnUI>();
    vibratorButton.btn = &switchButton;
    vibratorButton.btnImg = &icon;
    vibratorButton.vibratorOnSprite = on;
    vibratorButton.vibratorOffSprite = off;

    // The start button: its first child is the label that pulses; StartGame binds the click itself.
    GameObject& start = AddButton(scene, "StartBtn", canvas, ui::kStartButton, ButtonTexture(),
                                  palette::kStartButton, std::string(ui::kStartWord), ui::kStartTextSize);
    start.AddComponent<StartGame>();
}

void BuildRideControls(engine::Scene& scene, SceneParts& parts) {
    engine::Transform& canvas = parts.canvas->transform();
    // The joystick's touch area, see-through: the joystick model under it is what shows.
    engine::OnScreenJoystick& joystick =
        engine::CreateOnScreenJoystick(scene, "OnScreenJoystick", canvas, ui::kJoystickArea.size.x);
    RectTransform& area = *joystick.GetComponent<RectTransform>();
    area.SetAnchors(ui::kJoystickArea.anchor, ui::kJoystickArea.anchor);
    area.SetPivot(ui::kJoystickArea.pivot);
    area.SetAnchoredPosition(ui::kJoystickArea.position);
    for (engine::Image* image : joystick.gameObject().GetComponentsInChildren<engine::Image>(true))
        image->color = palette::kInvisible;
    joystick.deadZone = ui::kJoystickDeadZone;
    // The area takes the pointer only during the ride (between ShowJoystick and HideJoystick).
    joystick.gameObject().AddComponent<JoystickArea>().joystick = &joystick;
    parts.onScreenJoystick = &joystick;

    // The steer hint just above the area (after the handle, which stays the area's first child): a
    // swaying arrow over the word, from the ride's start until the player first steers.
    RectTransform& hint = AddUi(scene, "SteerHint", area.transform(), ui::kSteerHint);
    RectTransform& arrow = AddUi(scene, "SteerArrow", hint.transform(), ui::kSteerArrow);
    AddImage(arrow,
             procedural_art::MakeSteerArrow(static_cast<int>(ui::kSteerArrow.size.x),
                                            static_cast<int>(ui::kSteerArrow.size.y)),
             palette::kUiWhite, false);
    AddLabel(AddUi(scene, "SteerText", hint.transform(), ui::kSteerLabel), std::string(ui::kSteerWord),
             ui::kSteerTextSize, palette::kInk)
        .raycastTarget = false;
    auto& steerHint = hint.gameObject().AddComponent<SteerHint>();
    steerHint.joystick = &joystick;
    steerHint.arrow = &arrow;

    // The count-down: the panel pops, the object (inactive until the ride) sweeps its ring each second
    // and its first child shows the seconds left.
    RectTransform& panel = AddUi(scene, "CountDownPanel", canvas, ui::kCountDownPanel);
    AddImage(panel, engine::MakeCircleTexture(static_cast<int>(ui::kCountDownPanel.size.x)),
             palette::kCountDownBack, false);
    panel.transform().SetLocalScale(engine::Vector3(0.0f));
    RectTransform& count = scene_kit::AddFill(scene, "CountDown", panel.transform());
    auto& ring = AddImage(
        count,
        engine::MakeRingTexture(static_cast<int>(ui::kCountDownPanel.size.x), ui::kCountDownRingThickness),
        palette::kCountDownRing, false);
    ring.fillMethod = engine::FillMethod::Radial360;
    AddLabel(AddUi(scene, "CountDownText", count.transform(), ui::kCountDownText),
             std::string(ui::kCountDownStart), ui::kCountDownTextSize, palette::kUiWhite);
    count.gameObject().SetActive(false);
    parts.countDown = &count.gameObject();

    // The drop button: active at load so that its Drop (scene_drop.cpp) hides it when created; it
    // shows when the elevator reaches the field.
    parts.dropButton = &AddButton(scene, "DropBtn", canvas, ui::kDropButton,
                                  engine::MakeCircleTexture(static_cast<int>(ui::kDropButton.size.x)),
                                  palette::kDropButton, std::string(ui::kDropWord), ui::kDropTextSize);

    // The done button: active at load so that DoneBtn hides it when created; its click ends the posing.
    GameObject& done = AddButton(scene, "DoneBtn", canvas, ui::kDoneButton, ButtonTexture(),
                                 palette::kDoneButton, std::string(ui::kDoneWord), ui::kDoneTextSize);
    auto& doneBtn = done.AddComponent<DoneBtn>();
    doneBtn.countDown = parts.countDown;
    doneBtn.Connect(done.GetComponent<engine::Button>()->onClick, &DoneBtn::Done);
}

// The upgrade panel, shown at the start of each level; its buttons are the wallet's (scene_wallet.cpp).
// It lies over the joystick's touch area, which takes the pointer during the ride only, when the panel
// is hidden.
void BuildUpgradePanel(engine::Scene& scene, SceneParts& parts) {
    engine::Transform& canvas = parts.canvas->transform();
    RectTransform& upgrades = AddUi(scene, "UpgradePanel", canvas, ui::kUpgradePanel);
    AddImage(
        upgrades,
        engine::MakeRoundedRectTexture(static_cast<int>(ui::kUpgradePanel.size.x),
                                       static_cast<int>(ui::kUpgradePanel.size.y), ui::kPanelCornerRadius),
        palette::kPanel, true);
    AddLabel(AddUi(scene, "UpgradeTitle", upgrades.transform(), ui::kUpgradeTitle),
             std::string(ui::kUpgradesWord), ui::kUpgradeTitleSize, palette::kInk);
    upgrades.gameObject().AddComponent<PanelTween>();
    parts.upgradePanel = &upgrades;
}

}  // namespace

void BuildUserInterface(engine::Scene& scene, SceneParts& parts) {
    // The canvas lays the reference screen out over the real one, keeping its proportions.
    const engine::Screen screen = engine::Screen::SizeOf(scene);
    RectTransform& canvasRect = engine::CreateUiObject(scene, "Canvas");
    auto& canvas = canvasRect.gameObject().AddComponent<engine::Canvas>();
    canvas.scaleFactor = std::min(static_cast<float>(screen.width()) / ui::kReferenceScreen.x,
                                  static_cast<float>(screen.height()) / ui::kReferenceScreen.y);
    parts.canvas = &canvasRect;
    BuildHud(scene, parts);
    BuildRideControls(scene, parts);
    BuildUpgradePanel(scene, parts);
}

}  // namespace game
