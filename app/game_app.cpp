#include "app/game_app.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/demo_scene.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/screen.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/host/frame_loop.h"
#include "engine/host/frame_stats.h"
#include "engine/host/headless_host.h"
#include "engine/host/window_host.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/app_paths.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/desktop_ad_network.h"
#include "engine/platform/desktop_android_bridge.h"
#include "engine/platform/device_info.h"
#include "engine/render/renderer.h"
#include "engine/store/persisting_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/store/sqlite_settings_store.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/paint_ahead.h"
#include "engine/ui/ui_system.h"
#include "game/autoplay/auto_player.h"
#include "game/scene/game_scene.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/worker.h"
// The page copies the data folder to the browser's storage (app/web/pre.js).
EM_JS(void, posedrop_persist_store, (), {
    if (Module.persistStore) Module.persistStore();
});
#endif

namespace app {
namespace {

using engine::Log;

/// Seconds after which a full-screen ad closes by itself when no one is there to press its close
/// button (headless and scripted runs).
constexpr float kUnattendedAdSeconds = 5.0f;

/// The exit code of a window run that went through but could not write its --capture or a capture of
/// its input script.
constexpr int kExitCaptureFailed = 4;

/// The exit code of an autoplay run whose player gave up on a level it could not finish.
constexpr int kExitAutoplayGaveUp = 5;

/// The largest input script read (a script of a thousand levels is well under a megabyte).
constexpr std::uintmax_t kMaxInputScriptBytes = 16u << 20;

std::optional<std::vector<engine::InputAction>> LoadInputScript(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        std::cerr << "posedrop: the input script " << path.string() << " is not a regular file\n";
        return std::nullopt;
    }
    if (const std::uintmax_t size = std::filesystem::file_size(path, error);
        error || size > kMaxInputScriptBytes) {
        std::cerr << "posedrop: the input script " << path.string() << " is larger than "
                  << (kMaxInputScriptBytes >> 20) << " MiB\n";
        return std::nullopt;
    }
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

#ifdef __EMSCRIPTEN__
/// Painting the UI ahead, the browser's way. There the scene is built on the thread that draws the
/// frames, so painting all of the UI before the first frame would only make it later: the first frame
/// paints what it shows itself, and the rest (what is on but not shown yet) is painted after it, in
/// the browser's idle time, so that what shows later only uploads its pictures. Nothing of it runs
/// once this is gone (or stopped, at the run's end).
class PaintingAfterFirstFrame {
public:
    explicit PaintingAfterFirstFrame(engine::Scene& scene)
        : scene_(scene), frameRequest_(emscripten_request_animation_frame(&OnFirstFrame, this)) {}
    ~PaintingAfterFirstFrame() {
        if (frameRequest_ != 0) emscripten_cancel_animation_frame(frameRequest_);
    }
    PaintingAfterFirstFrame(const PaintingAfterFirstFrame&) = delete;
    PaintingAfterFirstFrame& operator=(const PaintingAfterFirstFrame&) = delete;

private:
    // At the start of the browser's next frame, the first: asked for before the frame loop's own
    // callback, it runs before it, and the idle time it waits for comes once that frame is drawn.
    static EM_BOOL OnFirstFrame(double /*time*/, void* self) {
        auto& painting = *static_cast<PaintingAfterFirstFrame*>(self);
        painting.frameRequest_ = 0;
        painting.idle_.Post([&scene = painting.scene_] { engine::PaintUiAhead(scene); });
        return EM_FALSE;
    }

    engine::Scene& scene_;
    engine::Worker idle_;  // the browser's idle time; drops what has not run when it goes
    long frameRequest_ = 0;
};
#endif

/// The data folder's store, with the folder held for this run. When another game holds the folder,
/// this one plays from the progress saved there and keeps its changes in memory (one warning line):
/// the other game's progress is safe, and a player who started a second game by mistake still
/// sees theirs. An in-memory store (with an error line) when the folder cannot be made.
struct DataFolderStore {
    std::unique_ptr<engine::DataFolderLock> lock;  // kept for the whole run
    std::unique_ptr<engine::SettingsStore> store;
};

DataFolderStore OpenStore(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        Log::Error("cannot create the data folder {}: {}; progress will not be saved", dataDir.string(),
                   error.message());
        return {nullptr, std::make_unique<engine::MemorySettingsStore>()};
    }
    const std::filesystem::path storePath = dataDir / "progress.db";
    engine::DataFolderClaim claim = engine::TakeDataFolder(dataDir);
    if (!claim.lock) {
        Log::Warning(
            "the data folder {} is held by {}; this game plays from the progress saved there and "
            "saves nothing",
            dataDir.string(), claim.refusal);
        std::error_code ignored;
        if (!std::filesystem::exists(storePath, ignored))
            return {nullptr, std::make_unique<engine::MemorySettingsStore>()};
        const auto saved = engine::SqliteSettingsStore::Open(storePath, {.readOnly = true});
        if (!saved) return {nullptr, std::make_unique<engine::MemorySettingsStore>()};
        return {nullptr, saved->Snapshot()};
    }
#ifdef __EMSCRIPTEN__
    // In the browser the file lives in memory until it is copied to the browser's storage: after
    // every write, and every batch whole.
    return {std::move(claim.lock),
            std::make_unique<engine::PersistingSettingsStore>(engine::OpenSettingsStore(storePath),
                                                              [] { posedrop_persist_store(); })};
#else
    return {std::move(claim.lock), engine::OpenSettingsStore(storePath)};
#endif
}

}  // namespace

int RunGame(const Options& options) {
    return RunGame(options, {});
}

int RunGame(const Options& options, const std::function<void(engine::Scene&)>& beforeLoad) {
    std::optional<std::vector<engine::InputAction>> script;
    if (options.input) {
        script = LoadInputScript(*options.input);
        if (!script) return 2;
    }
    const std::filesystem::path dataDir = engine::DataDirectory(options.dataDir);
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    Log::OpenFile(options.logFile ? *options.logFile : dataDir / "posedrop.log");

    // Each run is a launch of its own, also the second in one process (the simulation's sessions): the
    // game's state is its scene's, and the device starts from its defaults.
    engine::DeviceInfo::ResetToDefaults();

    // The phone's services: the device it reports, and the bridge to Android (on a desktop it records
    // the calls and rumbles a game controller in a window).
    if (options.deviceModel) engine::DeviceInfo::SetDeviceModel(*options.deviceModel);
    if (options.osDescription) engine::DeviceInfo::SetOperatingSystem(*options.osDescription);
    engine::DesktopAndroidBridge::Options bridge;
    bridge.rumble = !options.headless;
    bridge.logCalls = options.logAndroid;
    engine::AndroidBridge::SetCurrent(std::make_shared<engine::DesktopAndroidBridge>(bridge));

    int exitCode = 0;
    engine::FrameStats frameStats;
    // After the scene: what a run prints at its end.
    const auto afterScene = [&] {
        Log::CloseFile();
        if (options.stats) frameStats.Print(std::cout);
    };
    {
        DataFolderStore store = OpenStore(dataDir);
        engine::Scene scene(options.seed);
#ifdef __EMSCRIPTEN__
        std::optional<PaintingAfterFirstFrame> painting;  // after the scene: gone before it
#endif
        scene.AddService<engine::Screen>(options.screenWidth, options.screenHeight);
        scene.AddService<engine::Application>(dataDir);
        scene.AddService<engine::Settings>(std::move(store.store));
        scene.AddService<engine::Clock>(scene, options.clock);
        scene.AddService<engine::Input>(scene);
        scene.AddService<engine::UiSystem>(scene);  // after Input: the UI takes the pointer first
        scene.AddService<engine::TweenService>(scene);
        scene.AddService<engine::AnimationSystem>(scene);
        // After the rigs: emitters leave from the posed bones.
        scene.AddService<engine::ParticleSystem>(scene);
        scene.AddService<engine::PhysicsWorld>(scene);
        scene.AddService<engine::AudioSystem>(scene, engine::CreateAudioBackend(options.headless));
        engine::InputScriptPlayer* player = nullptr;
        if (script) {
            player = &scene.AddService<engine::InputScriptPlayer>(scene, std::move(*script));
            // The script's captures are the frames as drawn; headless the renderer logs that nothing is.
            player->SetCapture([&scene](const std::filesystem::path& file) {
                engine::Renderer::Of(scene).CaptureAtEndOfFrame(file);
            });
        }

        // The renderer lives headless too (it draws nothing there), so scenes build the same way.
        engine::Renderer::Of(scene).SetOverlay([&scene](engine::QuadSink& sink) {
            if (auto* ui = scene.GetService<engine::UiSystem>()) ui->Draw(sink);
        });
        // In a window the scene is built while the window opens.
        const auto build = [&] {
            if (options.demo)
                BuildDemoScene(scene);
            else
                game::BuildGameScene(scene, {.devHooks = options.devHooks});

            // The ad network's client starts itself with the application; its ads go over the game.
            engine::SimulatedAdNetwork::Settings ads;
            ads.fill = options.adFill;
            ads.latency = options.adLatency;
            if (options.headless || options.input) ads.autoCloseSeconds = kUnattendedAdSeconds;
            const auto adNetwork = std::make_shared<engine::DesktopAdNetwork>(ads);
            engine::AdNetwork::SetCurrent(adNetwork);
            adNetwork->AttachTo(scene);
            if (options.autoplay && !options.demo)
                scene.AddService<game::AutoPlayer>(
                    scene, game::AutoPlayer::Options{options.seed, options.levels, options.autoplayPolicy,
                                                     game::PlayStyle::Careful, options.autoplayRewarded});
            if (beforeLoad) beforeLoad(scene);
                // Still on the building thread: the window's first frame then only uploads the UI's
                // pictures and texts. The browser paints after its first frame instead.
#ifdef __EMSCRIPTEN__
            if (!options.headless) painting.emplace(scene);
#else
            if (!options.headless) engine::PaintUiAhead(scene);
#endif
        };

        // The end of the run: its exit code, and the scene shut down (which flushes the store).
        const auto finish = [&, player] {
            if (exitCode == 0 && player && player->failures() > 0) exitCode = 3;
            if (const auto* autoPlayer = scene.GetService<game::AutoPlayer>();
                exitCode == 0 && autoPlayer != nullptr && autoPlayer->gaveUp())
                exitCode = kExitAutoplayGaveUp;
#ifdef __EMSCRIPTEN__
            painting.reset();
#endif
            scene.Shutdown();
            engine::AdNetwork::SetCurrent(nullptr);
        };

        const engine::RunLimits limits{options.seconds, options.frames};
        engine::FrameStats* stats = options.stats ? &frameStats : nullptr;
        if (options.headless) {
            build();
            scene.Load();
            engine::RunHeadless(scene, {options.dt.value_or(1.0f / 60.0f), limits, stats});
            finish();
        } else {
            engine::WindowOptions window;
            window.width = options.screenWidth;
            window.height = options.screenHeight;
            window.limits = limits;
            window.dt = options.dt;
            window.stats = stats;
            window.multisamples = options.multisamples;
            window.renderScale = options.renderScale;
#ifndef __EMSCRIPTEN__  // WebGL has no program binaries
            window.programCache = dataDir / "programs.bin";
#endif
            if (options.capture) window.capturePath = *options.capture;
            const auto windowEnded = [&](int result) {
                if (result == engine::kWindowCaptureFailed ||
                    (result == 0 && engine::Renderer::Of(scene).capturesFailed() > 0))
                    exitCode = kExitCaptureFailed;
                else if (result != 0)
                    exitCode = 1;
                finish();
            };
#ifdef __EMSCRIPTEN__
            // The browser's RunWindow does not return: the run ends from its last frame.
            window.ended = [&](int result) {
                windowEnded(result);
                afterScene();
                std::cout << std::flush;
            };
#endif
            [[maybe_unused]] const int result = engine::RunWindow(scene, window, build);
#ifndef __EMSCRIPTEN__
            windowEnded(result);
#endif
        }
    }
    afterScene();
    return exitCode;
}

}  // namespace app
