#pragma once
// What the pointer delivered, in order, as "who:step" or "who:step(x,y)"; a loaded scene with a
// 540 x 1200 screen, the input and a camera at (0, 0, 10) looking down -z; and the recording
// receivers the input tests share.
#include <fmt/format.h>

#include <string>
#include <utility>

#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/pick_collider.h"

namespace engine::testing {

struct PointerJournal {
    std::string text;
    void Write(const std::string& entry) {
        if (!text.empty()) text += ' ';
        text += entry;
    }
    std::string Take() { return std::exchange(text, {}); }
};

inline std::string At(const Vector2& p) {
    return fmt::format("({},{})", p.x, p.y);
}

/// A pointer consumer that records what reaches it and takes the presses it is told to take.
class RecordingConsumer : public PointerConsumer {
public:
    RecordingConsumer(PointerJournal& journal, std::string label, bool takes)
        : journal_(&journal), label_(std::move(label)), takes_(takes) {}
    bool OnPointerDown(const Vector2& screen) override {
        journal_->Write(label_ + ":down" + At(screen));
        return takes_;
    }
    void OnPointerDrag(const Vector2& screen) override { journal_->Write(label_ + ":drag" + At(screen)); }
    void OnPointerUp(const Vector2& screen) override { journal_->Write(label_ + ":up" + At(screen)); }

private:
    PointerJournal* journal_;
    std::string label_;
    bool takes_;
};

/// A component that records the pick collider's pointer steps on its object.
class PointerProbe : public Component, public PointerReceiver {
public:
    PointerProbe(PointerJournal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}
    void OnPointerDown() override { journal_->Write(label_ + ":down"); }
    void OnPointerDrag() override { journal_->Write(label_ + ":drag"); }
    void OnPointerUp() override { journal_->Write(label_ + ":up"); }

private:
    PointerJournal* journal_;
    std::string label_;
};

/// A scene with the input service, a 540 x 1200 screen and a main camera at (0, 0, 10) looking down
/// -z (60 degrees vertical field of view). The input comes first: pick colliders join it as they
/// are first enabled.
class CameraScene {
public:
    static constexpr float kDt = 0.1f;

    CameraScene() : input(scene.AddService<Input>(scene)) {
        scene.AddService<Screen>(540, 1200);
        GameObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0.0f, 0.0f, 10.0f});
        camera = &cameraObject.AddComponent<Camera>();
    }

    /// An object with a pick collider of `radius` at `position`, and a probe labelled with its name.
    PickCollider& AddTarget(const std::string& name, const Vector3& position, float radius = 0.5f,
                            Transform* parent = nullptr) {
        GameObject& object = scene.CreateObject(name, parent);
        object.transform().SetPosition(position);
        PickCollider& collider = object.AddComponent<PickCollider>();
        collider.radius = radius;
        object.AddComponent<PointerProbe>(journal, name);
        return collider;
    }
    /// Where a world point is on the screen.
    [[nodiscard]] Vector2 ScreenOf(const Vector3& world) const {
        return Vector2(camera->WorldToScreenPoint(world));
    }
    void Frame() { scene.Frame(kDt); }

    PointerJournal journal;  // outlives the scene
    Scene scene;
    Input& input;
    Camera* camera = nullptr;
};

}  // namespace engine::testing
