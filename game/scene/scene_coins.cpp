// The coin flight in the HUD and the box it flies from: the panel "CoinTweenPanel" over the whole
// screen with its children "Coins" (the coins' parent) and "Mid" (the base of every control point),
// the inactive coin template beside it, the inactive demo panel, and the Box component on the box's
// trigger volume ("Box"), whose coins fly to the wallet's coin and whose settlement counts up the
// wallet's label. After the wallet.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/core/scene_names.h"
#include "game/economy/coin_tween.h"
#include "game/economy/coin_tween_demo.h"
#include "game/economy/coin_tween_panel.h"
#include "game/economy/data_manager.h"
#include "game/ride/box.h"
#include "game/scene/coins_values.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector4;
namespace sv = scene_values;
namespace cv = scene_values::coins;

uint8_t Byte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// The coin's face: a rim, a gold disc and a bright ring inside it, antialiased over one pixel.
std::shared_ptr<engine::Texture> MakeCoinTexture(int size) {
    auto texture = std::make_shared<engine::Texture>(size, size);
    const float radius = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - radius, static_cast<float>(y) + 0.5f - radius);
            const float r = d / radius;
            Vector4 color = cv::kCoinRim;
            if (r < 0.80f) color = cv::kCoinGold;
            if (r > 0.58f && r < 0.66f) color = cv::kCoinShine;
            const float alpha = std::clamp(radius - d, 0.0f, 1.0f);
            texture->SetPixel(x, y, Byte(color.r), Byte(color.g), Byte(color.b), Byte(alpha));
        }
    }
    return texture;
}

RectTransform& AddPoint(engine::Scene& scene, std::string name, engine::Transform& parent,
                        const sv::ui::Place& place) {
    return scene_kit::AddUi(scene, std::move(name), parent, place);
}

// The coins' template: inactive, so it never flies itself; copies start inactive too (free).
GameObject& BuildCoinTemplate(engine::Scene& scene, engine::Transform& canvas) {
    RectTransform& coin = engine::CreateUiObject(scene, "CoinTemplate", &canvas);
    coin.SetSize(cv::kCoinSize);
    auto& image =
        scene_kit::AddImage(coin, MakeCoinTexture(cv::kCoinTextureSize), sv::palette::kUiWhite, false);
    (void)image;
    coin.gameObject().AddComponent<CoinTween>();
    coin.gameObject().SetActive(false);
    return coin.gameObject();
}

// A panel of twelve buttons that fire every kind of flight toward `target` (buttons 0-5: bursts of
// type 0-5; 6-11: single coins of type 0-5). Inactive: a developer turns it on to try the flights.
void BuildDemo(engine::Scene& scene, engine::Transform& canvas, CoinTweenPanel& panel,
               engine::Transform& target) {
    RectTransform& demo = scene_kit::AddUi(scene, "CoinTweenDemo", canvas, cv::kDemoPanel);
    for (int i = 0; i < cv::kDemoButtons; ++i) {
        const int column = i % cv::kDemoButtonColumns;
        const int row = i / cv::kDemoButtonColumns;
        const Vector2 offset((static_cast<float>(column) - 1.5f) * cv::kDemoButtonStep.x,
                             (1.0f - static_cast<float>(row)) * cv::kDemoButtonStep.y);
        RectTransform& button =
            scene_kit::AddUi(scene, "DemoButton" + std::to_string(i), demo.transform(),
                             {sv::ui::kCenter, sv::ui::kCenter, offset, cv::kDemoButtonSize});
        scene_kit::AddImage(button, nullptr, sv::palette::kStartButton, true);
        button.gameObject().AddComponent<engine::Button>();
        const std::string label = i < 6 ? "x20 " + std::to_string(i) : "x1 " + std::to_string(i - 6);
        scene_kit::AddLabel(
            scene_kit::AddFill(scene, "DemoButtonText" + std::to_string(i), button.transform()), label,
            cv::kDemoTextSize, sv::palette::kUiWhite);
    }
    auto& component = demo.gameObject().AddComponent<CoinTweenDemo>();
    component.coinTweenPanel = &panel;
    component.targetTrans = &target;
    demo.gameObject().SetActive(false);
}

}  // namespace

void BuildCoins(engine::Scene& scene, SceneParts& parts) {
    engine::Transform& canvas = parts.canvas->transform();
    // The panel lies over the whole screen and takes no pointer (it has no graphic; the coins' images
    // take none either), so the buttons under it work while coins fly.
    RectTransform& panelRect = scene_kit::AddFill(scene, "CoinTweenPanel", canvas);
    scene_kit::AddFill(scene, std::string(scene_names::kCoins), panelRect.transform());
    AddPoint(scene, std::string(scene_names::kMid), panelRect.transform(), cv::kMid);
    auto& panel = panelRect.gameObject().AddComponent<CoinTweenPanel>();
    panel.coinTweenTemplate = &BuildCoinTemplate(scene, canvas);

    // The wallet flies the coins of the offline earnings' claim.
    if (parts.dataManager) parts.dataManager->coinTweenPanel = &panel;

    // The coins fly to the wallet's coin, beside the money label the settlement counts up.
    engine::Transform& moneyEnd = parts.walletCoin->transform();
    BuildDemo(scene, canvas, panel, moneyEnd);

    GameObject* boxObject = scene.Find(scene_names::kBox);
    if (boxObject == nullptr) {
        engine::Log::Error("BuildCoins: no \"Box\" in the scene; the box does not count props");
        return;
    }
    auto& box = boxObject->AddComponent<Box>();
    box.coinTweenPanel = &panel;
    box.moneyEndPos = &moneyEnd;
    box.totalMoneyText = parts.walletText;
    box.MaxPropNum = cv::kMaxPropNum;
}

}  // namespace game
