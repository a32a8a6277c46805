#pragma once
// A loaded scene with its tween service, an object under a moved, turned and scaled parent (so world
// and local values differ), and a few plain values for getter/setter tweens. Frames are 1/8 s.
#include <cmath>

#include "engine/core/scene.h"
#include "engine/tween/tween_service.h"

namespace engine::tweentest {

inline constexpr float kFrame = 0.125f;

struct Values {
    float number = 0.0f;
    int32_t count = 0;
    Vector2 anchored{0.0f};
    Vector3 point{0.0f};
    Vector4 colour{1.0f};
};

struct World {
    Scene scene;
    TweenService& tweens = TweenService::Of(scene);
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& object = scene.CreateObject("Object", &parent.transform());
    Values values;

    World() {
        parent.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
        parent.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        parent.transform().SetLocalScale(Vector3(2.0f));
        object.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        scene.Load();
    }
    Transform& transform() { return object.transform(); }
    /// Frames of 1/8 s for `seconds` of unscaled time.
    void Run(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) scene.Frame(kFrame);
    }
    /// A float tween through `values.number`.
    Tween Number(float end, float duration) {
        return tweens.To([this] { return values.number; }, [this](float v) { values.number = v; }, end,
                         duration);
    }
};

}  // namespace engine::tweentest
