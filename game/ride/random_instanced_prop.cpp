#include "game/ride/random_instanced_prop.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace game {

using engine::Log;

RandomInstancedProp::RandomInstancedProp() {
    DeclareReference(&RandomInstancedProp::prop);
}

void RandomInstancedProp::Awake() {
    Listen(MyEventType::RandomProp, &RandomInstancedProp::RandomInstantiate);
}

void RandomInstancedProp::RandomInstantiate(int level) {
    Log::Info("level:{}", level);
    Log::Info("aaaaaa:{}", level / 5);
    if (level <= 0) return;
    int count = 0;
    int index = level / 5;
    if (index == 4) index = 3;
    if (level <= kTopLevel) {
        count = level * kPropsPerLevel;
    } else {
        // Only a corrupt store gets here: the game stops the price at 20. Twelve props a level would
        // otherwise run into the millions, and the kind index past the four kinds.
        count = kTopLevel * kPropsPerLevel;
        index = 3;
        Log::Warning(
            "RandomInstancedProp: price level {} is beyond {}; making the {} props of level {}, of the last "
            "kind",
            level, kTopLevel, count, kTopLevel);
    }
    if (prop.empty()) {
        Log::Warning("RandomInstancedProp '{}': no prop kinds set; no props made", name());
        return;
    }
    // Fewer kinds than the level asks for: the last one there is.
    const auto kind = std::min(static_cast<size_t>(index), prop.size() - 1);
    engine::GameObject* original = prop[kind].get();
    if (!original) {
        Log::Warning("RandomInstancedProp '{}': prop kind {} is missing; no props made", name(), kind);
        return;
    }
    for (int i = 0; i < count; ++i) NewProp(original);
}

engine::GameObject* RandomInstancedProp::NewProp(engine::GameObject* _prop) {
    if (!_prop) return nullptr;
    engine::Random& draw = random();
    areaX = draw.Range(1.0f, 6.4f);
    areaY = draw.Range(1.0f, 1.6f);
    areaZ = draw.Range(-0.7f, 0.7f);
    const engine::Vector3 spot(areaX, areaY, areaZ);
    _prop->transform().SetPosition(spot);
    engine::GameObject& copy = scene().Instantiate(*_prop, &transform());
    // The template's position becomes the copy's place in the spawner's frame.
    copy.transform().SetLocalPosition(spot);
    return &copy;
}

}  // namespace game
