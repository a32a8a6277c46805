#include "app/game_app.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/demo_scene.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/screen.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/host/frame_loop.h"
#include "engine/host/headless_host.h"
#include "engine/host/window_host.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/app_paths.h"
#include "engine/platform/clock.h"
#include "engine/platform/desktop_android_bridge.h"
#include "engine/platform/device_info.h"
#include "engine/render/renderer.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_system.h"
#include "game/scene/game_scene.h"

namespace app {
namespace {

using engine::Log;

std::optional<std::vector<engine::InputAction>> LoadInputScript(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) {
        std::cerr << "posedrop: cannot read the input script " << path.string() << "\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    engine::ParsedInputScript parsed = engine::ParseInputScript(text.str());
    if (parsed.error) {
        std::cerr << "posedrop: " << path.string() << ":" << parsed.error->line << ": "
                  << parsed.error->message << "\n";
        return std::nullopt;
    }
    return std::move(parsed.actions);
}

/// The store in the data folder; an in-memory one (with an error line) when the folder cannot be made.
std::unique_ptr<engine::SettingsStore> OpenStore(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        Log::Error("cannot create the data folder {}: {}; progress will not be saved", dataDir.string(),
                   error.message());
        return std::make_unique<engine::MemorySettingsStore>();
    }
    return engine::OpenSettingsStore(dataDir / "progress.db");
}

}  // namespace

int RunGame(const Options& options) {
    std::optional<std::vector<engine::InputAction>> script;
    if (options.input) {
        script = LoadInputScript(*options.input);
        if (!script) return 2;
    }
    const std::filesystem::path dataDir = engine::DataDirectory(options.dataDir);
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    Log::OpenFile(options.logFile ? *options.logFile : dataDir / "posedrop.log");

    // The phone's services: the device it reports, and the bridge to Android (on a desktop it records
    // the calls and rumbles a game controller in a window).
    if (options.deviceModel) engine::DeviceInfo::SetDeviceModel(*options.deviceModel);
    if (options.osDescription) engine::DeviceInfo::SetOperatingSystem(*options.osDescription);
    engine::DesktopAndroidBridge::Options bridge;
    bridge.rumble = !options.headless;
    bridge.logCalls = options.logAndroid;
    engine::AndroidBridge::SetCurrent(std::make_shared<engine::DesktopAndroidBridge>(bridge));

    int exitCode = 0;
    {
        engine::Scene scene(options.seed);
        scene.AddService<engine::Screen>(options.screenWidth, options.screenHeight);
        scene.AddService<engine::Settings>(OpenStore(dataDir));
        scene.AddService<engine::Clock>(scene, options.clock);
        scene.AddService<engine::Input>(scene);
        scene.AddService<engine::UiSystem>(scene);  // after Input: the UI takes the pointer first
        scene.AddService<engine::TweenService>(scene);
        scene.AddService<engine::AnimationSystem>(scene);
        scene.AddService<engine::PhysicsWorld>(scene);
        scene.AddService<engine::AudioSystem>(scene, engine::CreateAudioBackend(options.headless));
        engine::InputScriptPlayer* player = nullptr;
        if (script) player = &scene.AddService<engine::InputScriptPlayer>(scene, std::move(*script));

        // The renderer lives headless too (it draws nothing there), so scenes build the same way.
        engine::Renderer::Of(scene).SetOverlay([&scene](engine::QuadSink& sink) {
            if (auto* ui = scene.GetService<engine::UiSystem>()) ui->Draw(sink);
        });
        if (options.demo)
            BuildDemoScene(scene);
        else
            game::BuildGameScene(scene);

        const engine::RunLimits limits{options.seconds, options.frames};
        if (options.headless) {
            scene.Load();
            engine::RunHeadless(scene, {options.dt.value_or(1.0f / 60.0f), limits});
        } else {
            engine::WindowOptions window;
            window.width = options.screenWidth;
            window.height = options.screenHeight;
            window.limits = limits;
            window.dt = options.dt;
            if (options.capture) window.capturePath = *options.capture;
            if (engine::RunWindow(scene, window) != 0) exitCode = 1;
        }
        if (exitCode == 0 && player && player->failures() > 0) exitCode = 3;
        scene.Shutdown();
    }
    Log::CloseFile();
    return exitCode;
}

}  // namespace app
