// Runs posedrop the way `posedrop [options]` does and, at given moments, writes where the character and
// the level's target markers show on the screen through the camera that draws, for the window test
// that captures the stages of a level:
//   stage_probe_driver T1,T2,... [posedrop options]
// At the first frame whose time has reached each T (the rule the input script's lines follow, so a
// `capture` line at the same time takes the same frame) it logs, in screen pixels (origin bottom-left):
//   [driver] probe T camera NAME
//   [driver] probe T bone NAME X Y PIXELS_PER_METRE       for each of the character's bones
//   [driver] probe T target NAME X Y RADIUS_PIXELS        for each marker of the active pose set
// Exit code: posedrop's, or 2 for a bad command line.
#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/scene/character_values.h"

namespace {

std::vector<double> ParseTimes(std::string_view text) {
    std::vector<double> times;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view word = text.substr(0, comma);
        double value = 0.0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || value < 0.0) return {};
        times.push_back(value);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    std::sort(times.begin(), times.end());
    return times;
}

void Probe(engine::Scene& scene, double at) {
    const engine::Camera* camera = engine::Camera::main(scene);
    if (!camera) {
        engine::Log::Error("[driver] probe {:.2f}: no camera draws", at);
        return;
    }
    engine::Log::Info("[driver] probe {:.2f} camera {}", at, camera->gameObject().name());
    const engine::Vector3 right = camera->transform().right();
    auto screen = [camera](const engine::Vector3& world) { return camera->WorldToScreenPoint(world); };
    if (const engine::GameObject* player = scene.FindWithTag("Player")) {
        if (const auto* rig = player->GetComponent<engine::HumanoidRig>()) {
            for (int i = 0; i < engine::kHumanBoneCount; ++i) {
                const auto bone = static_cast<engine::HumanBone>(i);
                const engine::Transform* t = rig->GetBone(bone);
                if (!t) continue;
                const engine::Vector3 p = screen(t->position()), q = screen(t->position() + right);
                engine::Log::Info("[driver] probe {:.2f} bone {} {:.1f} {:.1f} {:.1f}", at,
                                  engine::HumanBoneName(bone), p.x, p.y, q.x - p.x);
            }
        }
    }
    if (const engine::GameObject* targets = scene.Find("TargetPoints")) {
        for (const engine::Transform* set : targets->transform().children()) {
            if (!set->gameObject().activeInHierarchy()) continue;
            for (const std::string_view name : game::scene_values::posing::kTargetNames) {
                const engine::Transform* target = set->Find(name);
                if (!target) continue;
                const float radius = game::scene_values::posing::kTargetRadius;
                const engine::Vector3 p = screen(target->position()),
                                      q = screen(target->position() + right * radius);
                engine::Log::Info("[driver] probe {:.2f} target {} {:.1f} {:.1f} {:.1f}", at, name, p.x, p.y,
                                  q.x - p.x);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<double> times = argc > 1 ? ParseTimes(argv[1]) : std::vector<double>{};
    if (times.empty()) {
        std::cerr << "usage: stage_probe_driver T1,T2,... [posedrop options]\n";
        return 2;
    }
    std::vector<const char*> words{argv[0]};
    for (int i = 2; i < argc; ++i) words.push_back(argv[i]);
    const app::ParsedCommandLine parsed = app::ParseCommandLine(static_cast<int>(words.size()), words.data());
    if (parsed.kind != app::ParsedCommandLine::Kind::Run) {
        std::cerr << parsed.message << "\n";
        return 2;
    }
    size_t next = 0;
    return app::RunGame(parsed.options, [&times, &next](engine::Scene& scene) {
        // After the animation, IK and spring bones: the pose this frame draws.
        scene.AddPhaseHook(engine::FramePhase::Render, "probe the stage", [&times, &next, &scene] {
            const double now = scene.time().unscaledTime();
            while (next < times.size() && times[next] <= now + 5e-7) Probe(scene, times[next++]);
        });
    });
}
