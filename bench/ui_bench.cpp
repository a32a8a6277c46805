// The UI's layout each frame (the Input phase's "UI layout" hook: every root canvas laid out and its
// graphics listed) on a canvas of 40 panels, each a RectTransform with a CanvasGroup, an image
// background, a button and four image children, some hidden (240 objects, 200 graphics): the size of
// the game's HUD and panels. "per_object" is the layout's time divided by the objects.
//
// The painting of the shapes the UI draws.
//
// And the texts: the game's typical labels ("Level 12", "$ 1,234" and a caption wrapped on two lines)
// rendered into textures at 36 pixels with the default font, as a label does whenever its text
// changes. "per_label" is the time of one.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr int kPanels = 40;
constexpr int kChildren = 4;

void BM_UiLayout(benchmark::State& state) {
    engine::Scene scene;
    scene.AddService<engine::Input>(scene);
    engine::UiSystem& ui = scene.AddService<engine::UiSystem>(scene);
    engine::GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    int objects = 1;
    for (int p = 0; p < kPanels; ++p) {
        engine::GameObject& panel = scene.CreateObject("Panel" + std::to_string(p), &root.transform());
        panel.AddComponent<engine::RectTransform>();
        panel.AddComponent<engine::CanvasGroup>().alpha = 0.9f;
        panel.AddComponent<engine::Image>();
        panel.AddComponent<engine::Button>();
        ++objects;
        for (int c = 0; c < kChildren; ++c) {
            engine::GameObject& child = scene.CreateObject("Item" + std::to_string(c), &panel.transform());
            child.AddComponent<engine::Image>();
            if ((p + c) % 7 == 0) child.SetActive(false);
            ++objects;
        }
    }
    scene.Load();
    ui.LayOut();
    for (auto _ : state) ui.LayOut();
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(objects),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

// Painting the UI's drawn shapes, as a window's start does for every button and panel: a 300 x 96
// rounded button, a 96-pixel disc and a 120-pixel ring, made afresh each time. "per_pixel" is the time
// divided by the pixels painted.
void BM_PaintUiShapes(benchmark::State& state) {
    constexpr double kPixels = 300.0 * 96.0 + 96.0 * 96.0 + 120.0 * 120.0;
    for (auto _ : state) {
        const auto button = engine::MakeRoundedRectTexture(300, 96, 27);
        const auto disc = engine::MakeCircleTexture(96);
        const auto ring = engine::MakeRingTexture(120, 8);
        benchmark::DoNotOptimize(button->pixels().data());
        benchmark::DoNotOptimize(disc->pixels().data());
        benchmark::DoNotOptimize(ring->pixels().data());
    }
    state.counters["per_pixel"] = benchmark::Counter(
        kPixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PaintUiShapes)->Unit(benchmark::kMicrosecond);
void BM_RenderLabels(benchmark::State& state) {
    struct Label {
        const char* text;
        int wrapWidth;
        engine::HorizontalAlign align;
    };
    const Label labels[] = {
        {"Level 12", 0, engine::HorizontalAlign::Center},
        {"$ 1,234", 0, engine::HorizontalAlign::Right},
        {"Offline earnings while you were away", 400, engine::HorizontalAlign::Center},
    };
    if (engine::Fonts::FontFile().empty()) {
        state.SkipWithError("no TrueType font on this machine");
        return;
    }
    for (const Label& l : labels)  // the font opened before timing
        benchmark::DoNotOptimize(engine::Fonts::Render(36, l.text, l.wrapWidth, l.align));
    for (auto _ : state)
        for (const Label& l : labels)
            benchmark::DoNotOptimize(engine::Fonts::Render(36, l.text, l.wrapWidth, l.align));
    state.counters["per_label"] =
        benchmark::Counter(3.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderLabels)->Unit(benchmark::kMicrosecond);

}  // namespace
