#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_pointer_receiver.h"

namespace engine {
namespace {

/// Sibling indices from the root down, into `path`: comparing them gives hierarchy order.
void FillHierarchyPath(const Transform& t, std::vector<int>& path) {
    path.clear();
    for (const Transform* p = &t; p; p = p->parent()) path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
}

bool HasReceiver(const GameObject& object) {
    for (const auto& component : object.components())
        if (component->isActiveAndEnabled() && ComponentCast<const UiPointerReceiver>(component.get()))
            return true;
    return false;
}

/// The object that handles a press on `graphic`: the nearest from its object up to its canvas that
/// has an enabled receiver; nullptr when none has.
GameObject* HandlerOf(const Graphic& graphic) {
    const Canvas* canvas = graphic.rectTransform() ? graphic.rectTransform()->rootCanvas() : nullptr;
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        if (HasReceiver(t->gameObject())) return &t->gameObject();
        if (canvas && &t->gameObject() == &canvas->gameObject()) break;
    }
    return nullptr;
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene), self_(std::make_shared<UiSystem*>(this)) {
    AttachToInput();
    // After the input has been applied, before the game's updates: code that reads or sets UI
    // positions sees this frame's layout (a resized screen included).
    scene.AddPhaseHook(FramePhase::Input, "UI layout", [this] { LayOut(); });
}

void UiSystem::LayOut() {
    const std::vector<Canvas*>& canvases = SortedCanvases();
    for (size_t i = 0; i < canvases.size(); ++i) canvases[i]->Collect();
}

UiSystem::~UiSystem() {
    // The input was made before us, so it is still there (services go in reverse order).
    if (input_) input_->RemoveConsumer(*this);
}

UiSystem& UiSystem::Of(Scene& scene) {
    if (UiSystem* existing = scene.GetService<UiSystem>()) return *existing;
    return scene.AddService<UiSystem>(scene);
}

void UiSystem::AttachToInput() {
    input_ = Input::Find(scene_);
    if (!input_) {
        Log::Warning("the UI was made before the scene's input: UI objects will not take the pointer");
        return;
    }
    input_->AddConsumer(*this, PointerPriority::Ui);
    input_->AddLocator(
        [self = std::weak_ptr<UiSystem*>(self_)](const GameObject& object) -> std::optional<Vector2> {
            return self.expired() ? std::nullopt : ScreenPointOf(object);
        });
}

void UiSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

const std::vector<Canvas*>& UiSystem::SortedCanvases() const {
    // The lists are kept from one call to the next, so that a frame's layout allocates nothing once
    // they have grown.
    size_t count = 0;
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        if (count == keyed_.size()) keyed_.emplace_back();
        keyed_[count].first = canvas;
        FillHierarchyPath(canvas->transform(), keyed_[count].second);
        ++count;
    }
    std::sort(keyed_.begin(), keyed_.begin() + static_cast<std::ptrdiff_t>(count),
              [](const auto& a, const auto& b) {
                  if (a.first->sortingOrder != b.first->sortingOrder)
                      return a.first->sortingOrder < b.first->sortingOrder;
                  return a.second < b.second;
              });
    sorted_.clear();
    for (size_t i = 0; i < count; ++i) sorted_.push_back(keyed_[i].first);
    return sorted_;
}

std::vector<Canvas*> UiSystem::Canvases() const {
    return SortedCanvases();
}

void UiSystem::Draw(QuadSink& sink) {
    // By index: a step that asks for the canvases again refills the same list in place.
    const std::vector<Canvas*>& canvases = SortedCanvases();
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* canvas = canvases[i];
        Guard(canvas, "Draw", [&] { canvas->Draw(sink); });
    }
}

Graphic* UiSystem::Raycast(const Vector2& screen) {
    const std::vector<Canvas*> canvases = Canvases();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<Canvas::Element>& elements = (*canvas)->Collect();
        for (auto e = elements.rbegin(); e != elements.rend(); ++e)
            if (e->raycast && e->graphic->rectTransform()->ContainsAsLaidOut(screen)) return e->graphic;
    }
    return nullptr;
}

std::optional<Vector2> UiSystem::ScreenPointOf(const GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect || !rect->rootCanvas()) return std::nullopt;
    return rect->ScreenCenter();
}

template <typename F>
void UiSystem::Deliver(GameObject* handler, const char* step, F&& call) {
    if (!handler) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& component : handler->components())
        if (dynamic_cast<UiPointerReceiver*>(component.get())) receivers.emplace_back(component.get());
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.get();
        if (!component || !component->isActiveAndEnabled()) continue;
        auto* receiver = dynamic_cast<UiPointerReceiver*>(component);
        Guard(component, step, [&] { call(*receiver); });
    }
}

bool UiSystem::OnPointerDown(const Vector2& screen) {
    const Graphic* hit = Raycast(screen);
    if (!hit) return false;
    pressed_ = HandlerOf(*hit);
    Deliver(pressed_.get(), "OnUiPointerDown", [&](UiPointerReceiver& r) { r.OnUiPointerDown(screen); });
    return true;
}

void UiSystem::OnPointerDrag(const Vector2& screen) {
    Deliver(pressed_.get(), "OnUiPointerDrag", [&](UiPointerReceiver& r) { r.OnUiPointerDrag(screen); });
}

void UiSystem::OnPointerUp(const Vector2& screen) {
    const Ref<GameObject> pressed = pressed_;
    pressed_ = nullptr;
    GameObject* handler = pressed.get();
    if (!handler) return;
    Deliver(handler, "OnUiPointerUp", [&](UiPointerReceiver& r) { r.OnUiPointerUp(screen); });
    // A click is a press and a release over the same object.
    const Graphic* over = Raycast(screen);
    if (over && HandlerOf(*over) == handler)
        Deliver(handler, "OnUiPointerClick", [&](UiPointerReceiver& r) { r.OnUiPointerClick(screen); });
}

}  // namespace engine
