#pragma once
// A loaded scene with a 540 × 1200 screen, the input, the UI and one canvas; helpers to place UI
// objects, draw the UI into a list of quads and press the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/quad_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine::testing {

struct RecordingSink : QuadSink {
    std::vector<Quad2D> quads;
    void Draw(const Quad2D& quad) override { quads.push_back(quad); }
};

/// A world-side consumer that counts what reaches it.
struct WorldProbe : PointerConsumer {
    int presses = 0;
    int releases = 0;
    bool OnPointerDown(const Vector2&) override {
        ++presses;
        return true;
    }
    void OnPointerDrag(const Vector2&) override {}
    void OnPointerUp(const Vector2&) override { ++releases; }
};

/// Where a rectangle is placed in its parent.
struct Placement {
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 sizeDelta{100.0f};
    Vector2 anchoredPosition{0.0f};
};

class UiFixture {
public:
    UiFixture()
        : screen(scene.AddService<Screen>(540, 1200)),
          input(scene.AddService<Input>(scene)),
          ui(scene.AddService<UiSystem>(scene)),
          canvas(CreateUiObject(scene, "Canvas").gameObject().AddComponent<Canvas>()) {
        scene.Load();
    }

    /// A UI object placed under `parent` (the canvas when null).
    RectTransform& Add(const std::string& name, const Placement& p, Transform* parent = nullptr) {
        RectTransform& rect = CreateUiObject(scene, name, parent ? parent : &canvas.transform());
        rect.SetAnchors(p.anchorMin, p.anchorMax);
        rect.SetPivot(p.pivot);
        rect.SetSizeDelta(p.sizeDelta);
        rect.SetAnchoredPosition(p.anchoredPosition);
        return rect;
    }
    Image& AddImage(const std::string& name, const Placement& p, Transform* parent = nullptr) {
        return Add(name, p, parent).gameObject().AddComponent<Image>();
    }
    /// A 200 × 100 button with an image, centred at `centre` on the screen.
    Button& AddButton(const std::string& name, Vector2 centre = {270.0f, 600.0f},
                      Transform* parent = nullptr) {
        Placement p;
        p.anchorMin = p.anchorMax = Vector2(0.0f);
        p.sizeDelta = Vector2(200.0f, 100.0f);
        p.anchoredPosition = centre;
        Image& image = AddImage(name, p, parent);
        image.color = Vector4(0.2f, 0.8f, 0.3f, 1.0f);
        return image.gameObject().AddComponent<Button>();
    }

    void Frame() { scene.Frame(1.0f / 60.0f); }
    /// Press and release in two frames.
    void Tap(Vector2 down, Vector2 up) {
        input.InjectPointerDown(down);
        Frame();
        input.InjectPointerMove(up);
        input.InjectPointerUp();
        Frame();
    }
    void Tap(Vector2 at) { Tap(at, at); }
    std::vector<Quad2D> Draw() {
        RecordingSink sink;
        ui.Draw(sink);
        return sink.quads;
    }

    Scene scene;
    Screen& screen;
    Input& input;
    UiSystem& ui;
    Canvas& canvas;
};

inline void ExpectNear(const Vector2& actual, const Vector2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace engine::testing
