/*
 * Flies coins out of a reusable pool that is extended when it runs short. Awake fills the pool and
 * finds the two child transforms, so it comes before a flight. Each flight then takes its coins
 * through GetTweenList, draws a control point per coin with GetMidPos and starts the coin with
 * Move. The flights share one result list, so a flight must be done with it before the next one
 * asks for coins.
 */
#include "game/economy/coin_tween_panel.h"

#include <utility>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "game/core/scene_names.h"

namespace game {

using engine::Log;
using engine::Vector3;

CoinTweenPanel::CoinTweenPanel() {
    DeclareReference(&CoinTweenPanel::coinTweenTemplate);
    DeclareReference(&CoinTweenPanel::tweenParentTrans);
    DeclareReference(&CoinTweenPanel::coinTweens);
    DeclareReference(&CoinTweenPanel::midTrans);
}

void CoinTweenPanel::Awake() {
    coinTweens.clear();
    // Free coins are inactive objects, so without `true` the search would miss the very coins that
    // are ready to fly.
    for (CoinTween* coin : gameObject().GetComponentsInChildren<CoinTween>(true))
        coinTweens.emplace_back(coin);
    tweenParentTrans = transform().Find(scene_names::kCoins);
    midTrans = transform().Find(scene_names::kMid);
    if (!tweenParentTrans)
        Log::Warning("CoinTweenPanel '{}': no child \"Coins\"; new coins go under the panel", name());
    if (!midTrans)
        Log::Warning("CoinTweenPanel '{}': no child \"Mid\"; control points start from the panel", name());
    // Every canvas of the engine is drawn over the screen; a panel under none is taken as one too.
    if (!gameObject().GetComponentInParent<engine::Canvas>())
        Log::Warning("CoinTweenPanel '{}': not under a canvas", name());
    canvasRenderMode = CanvasRenderMode::ScreenSpaceOverlay;
}

const std::vector<CoinTween*>& CoinTweenPanel::GetTweenList(int count) {
    taken_.clear();
    for (const engine::Ref<CoinTween>& entry : coinTweens) {
        if (count <= 0) break;
        CoinTween* coin = entry.get();
        // An entry whose coin no longer exists is passed over like a busy one; its slot stays in
        // the pool.
        if (coin == nullptr || coin->isBusy()) continue;
        taken_.push_back(coin);
        --count;
    }
    engine::Transform* parent = tweenParentTrans ? tweenParentTrans.get() : &transform();
    while (count > 0) {
        const engine::GameObject* original = coinTweenTemplate.get();
        CoinTween* coin = nullptr;
        if (original != nullptr) coin = scene().Instantiate(*original, parent).GetComponent<CoinTween>();
        if (coin == nullptr) {
            // `count` has been lowered for each coin found, so with 5 free coins out of 20 asked
            // the log says 15. The caller then gets a list of 5 and must not rely on the full
            // number.
            Log::Warning("CoinTweenPanel '{}': no coin template with a CoinTween; {} coins not flown", name(),
                         count);
            break;
        }
        coinTweens.emplace_back(coin);
        taken_.push_back(coin);
        --count;
    }
    return taken_;
}

Vector3 CoinTweenPanel::GetMidPos(int typeIndex) {
    const Vector3 base = midTrans ? midTrans->position() : transform().position();
    // The offsets below are small units, and k stretches them to the canvas: with 100, dx 0.5 and
    // dy -2 move a base of (500, 300) to (550, 100).
    const float k = canvasRenderMode == CanvasRenderMode::ScreenSpaceCamera ? 1.0f : 100.0f;
    engine::Random& draw = random();
    float dx = 0.0f;
    float dy = 0.0f;
    // Range(min, maxExclusive) for the integer sets.
    switch (typeIndex) {
        case 1:
            dx = draw.Range(-1.5f, 1.5f);
            dy = static_cast<float>(draw.Range(-2, 0));
            break;
        case 2:
            dx = static_cast<float>(draw.Range(-2, 4));
            dy = static_cast<float>(draw.Range(-3, 0));
            break;
        case 3:
            dx = static_cast<float>(draw.Range(-5, 7));
            dy = static_cast<float>(draw.Range(-3, 3));
            break;
        case 4:
            dx = static_cast<float>(draw.Range(-5, 7));
            dy = static_cast<float>(draw.Range(-3, 0));
            break;
        case 5:
            dx = static_cast<float>(draw.Range(-5, 8));
            dy = static_cast<float>(draw.Range(-8, 0));
            break;
        default:
            // Returns before any draw, so these types leave the random sequence where it was.
            return base;
    }
    return Vector3(base.x + k * dx, base.y + k * dy, base.z);
}

void CoinTweenPanel::ShowCoins(const Vector3& startPos, engine::Transform* targetTrans,
                               int32_t /*coinAmount*/, int32_t type, std::function<void()> onComplete) {
    const std::vector<CoinTween*>& coins = GetTweenList(kBurstCoins);
    // The action is moved out only in the pass for i == 0, so later passes never read the emptied
    // function. With no coins the loop does not run and the action is dropped without being
    // called.
    for (size_t i = 0; i < coins.size(); ++i) {
        const Vector3 mid = GetMidPos(type);
        // Only coin 0's arrival runs the action: it is the slowest, so it arrives last.
        coins[i]->Move(static_cast<int32_t>(i), startPos, mid, targetTrans, -1,
                       i == 0 ? std::move(onComplete) : std::function<void()>());
    }
}

void CoinTweenPanel::ShowSingleCoin(const Vector3& startPos, engine::Transform* targetTrans,
                                    int32_t /*coinAmount*/, int32_t type, int32_t acce,
                                    std::function<void()> onComplete) {
    const std::vector<CoinTween*>& coins = GetTweenList(1);
    // front() needs at least one coin; when none could be found or copied, nothing flies and
    // `onComplete` is not called.
    if (coins.empty()) return;
    coins.front()->Move(0, startPos, GetMidPos(type), targetTrans, acce, std::move(onComplete));
}

}  // namespace game
