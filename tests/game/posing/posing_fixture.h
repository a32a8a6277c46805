#pragma once
// What the posing-stage control tests share: a scene with the services the components use (input, a
// 540 x 1200 screen, tweens, an in-memory store) and a main camera at (0, 0, 10) looking down -z; the
// character tagged "Player" with its animator and IK rig; and a journal of every game event broadcast.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/services/vibrator_manager.h"

namespace game::testing {

/// Records every game event as "Name" or "Name:payload", in broadcast order. `then` runs after each
/// entry is written, so a test can act in the middle of a broadcaster's step. The event center's
/// table is reset after each test, which takes these registrations away.
class EventJournal {
public:
    EventJournal() {
        for (int32_t value = 0; value < kMyEventTypeCount; ++value) {
            probes_.push_back(std::make_unique<Probe>(*this, static_cast<MyEventType>(value)));
            Probe* probe = probes_.back().get();
            switch (probe->type) {
                case MyEventType::DragToMove:
                case MyEventType::OpenCircleCollider2D:
                case MyEventType::ShowUpgradePanel:
                case MyEventType::ShowGuideHand:
                    EventCenter::AddListener(probe->type, CallBack<bool>(probe, &Probe::OnBool));
                    break;
                case MyEventType::MoveCamera:
                case MyEventType::ShowImage:
                case MyEventType::ShowTargetPoints:
                case MyEventType::ShowBodySpheres:
                case MyEventType::MoveDragColliderPosition:
                case MyEventType::SetIKWeight:
                case MyEventType::RandomProp:
                    EventCenter::AddListener(probe->type, CallBack<int>(probe, &Probe::OnInt));
                    break;
                default:
                    EventCenter::AddListener(probe->type, CallBack(probe, &Probe::OnPlain));
                    break;
            }
        }
    }
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    /// The entries so far, and a fresh start.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
    /// How many entries equal `entry`.
    [[nodiscard]] int Count(const std::string& entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }

    std::vector<std::string> entries;
    std::function<void(const std::string&)> then;

private:
    struct Probe {
        Probe(EventJournal& journal, MyEventType eventType) : owner(&journal), type(eventType) {}
        void OnPlain() { owner->Write(std::string(ToString(type))); }
        void OnInt(int value) { owner->Write(std::string(ToString(type)) + ":" + std::to_string(value)); }
        void OnBool(bool value) { owner->Write(std::string(ToString(type)) + (value ? ":true" : ":false")); }
        EventJournal* owner;
        MyEventType type;
    };
    void Write(std::string entry) {
        entries.push_back(entry);
        if (then) then(entry);
    }
    std::vector<std::unique_ptr<Probe>> probes_;
};

/// The scene, its services and the character. Build the rest of the scene in the test, then Load().
class PosingScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    PosingScene() {
        GameState::Of(scene);
        input = &scene.AddService<engine::Input>(scene);
        scene.AddService<engine::Screen>(540, 1200);
        engine::TweenService::Of(scene);
        store = &scene.AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>()).store();

        engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0.0f, 0.0f, 10.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();

        controller = std::make_shared<engine::AnimatorController>("Player");
        controller->AddBool("isStaticIdle");
        controller->AddBool("isDroop");
        controller->AddInteger("IdleState");
        controller->AddState("Idle");
        controller->AddState("Droop");
        player = &scene.CreateObject("Character");
        player->SetTag("Player");
        animator = &player->AddComponent<engine::Animator>(controller);
        ik = &player->AddComponent<engine::FullBodyBipedIK>();
    }

    void TearDown() override {
        scene.Shutdown();  // destroy steps first: they remove their handlers from the table
    }

    /// Runs frames until `seconds` more of game time have passed.
    void Run(float seconds) {
        const double until = scene.time().time() + seconds - kDt / 2;
        while (scene.time().time() < until) scene.Frame(kDt);
    }
    [[nodiscard]] double Now() { return scene.time().time(); }
    [[nodiscard]] float IkWeight() const { return ik->solver().GetIKPositionWeight(); }
    [[nodiscard]] engine::Vector2 ScreenOf(const engine::Vector3& world) const {
        return engine::Vector2(camera->WorldToScreenPoint(world));
    }

    engine::Scene scene;
    engine::Input* input = nullptr;
    engine::SettingsStore* store = nullptr;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::AnimatorController> controller;
    engine::GameObject* player = nullptr;
    engine::Animator* animator = nullptr;
    engine::FullBodyBipedIK* ik = nullptr;
};

}  // namespace game::testing
