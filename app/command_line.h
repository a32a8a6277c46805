#pragma once
// The command line of posedrop (a contract: tests and tools use it; `posedrop --help` lists it all).
//   posedrop [options]               the game in a window
//   posedrop --headless [options]    no window, no audio device, fixed time step
//   posedrop --autoplay [--levels N]  the game plays itself (window or headless)
//   posedrop prefs [--data-dir DIR] dump | get KEY | set KEY int|float|text VALUE
//   posedrop simulate --levels N --out DIR [--seed S] [--autoplay-policy P] [--data-dir D]
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/window_host.h"
#include "engine/platform/simulated_ad_network.h"
#include "game/autoplay/auto_player.h"

namespace app {

struct Options {
    bool headless = false;
    bool demo = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    /// Seconds per frame: headless runs use 1/60 when unset; window runs then follow the clock.
    std::optional<float> dt;
    uint32_t seed = 1;
    int screenWidth = 540;
    int screenHeight = 1200;
    std::optional<std::filesystem::path> logFile;
    /// The local time at the start of the run, instead of the machine's clock.
    std::optional<std::tm> clock;
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> capture;
    /// The phone the game believes it runs on (engine::DeviceInfo): its model string, and its
    /// operating-system description, from which the API level is read.
    std::optional<std::string> deviceModel;
    std::optional<std::string> osDescription;
    /// Write every call the game makes through the Android bridge to the log ("[Android] vibrate(20)").
    bool logAndroid = false;
    /// Print the frame-time and memory summary (engine::FrameStats) when the run ends.
    bool stats = false;
    /// Window runs: samples a pixel for anti-aliasing (--msaa), 0 for none, engine::kAutoMultisamples
    /// for the window's own choice.
    int multisamples = engine::kDefaultMultisamples;
    /// Window runs: the 3D pass's resolution against the screen's (--render-scale), a scale in
    /// [0.25, 1] or engine::kAutoRenderScale.
    float renderScale = engine::kAutoRenderScale;
    /// Place the developer hooks that change the game (the screenshot key, P).
    bool devHooks = false;
    /// How the stand-in ad network answers (--ads), and the seconds it takes to start and to answer
    /// each load (--ad-latency).
    engine::AdFill adFill = engine::AdFill::Fill;
    float adLatency = 1.0f;
    /// The game plays itself (game::AutoPlayer): for `levels` levels when set, else on and on, buying
    /// upgrades by `autoplayPolicy`.
    bool autoplay = false;
    std::optional<int> levels;
    game::PurchasePolicy autoplayPolicy = game::PurchasePolicy::Cheapest;
    /// The autoplay player watches the rewarded video that refills the field whenever it is offered.
    bool autoplayRewarded = false;
};

/// `posedrop simulate`: the autoplay player plays `levels` levels headless; see app/simulate_command.h.
struct SimulateOptions {
    /// From 1 to kMaxSimulatedLevels.
    int levels = 0;
    /// Where levels.csv, economy.png and the log go (made when missing).
    std::filesystem::path out;
    /// The data folder to play from as it is; unset: a fresh one, DIR/data.
    std::optional<std::filesystem::path> dataDir;
    uint32_t seed = 1;
    /// The autoplay player's purchase policy.
    game::PurchasePolicy policy = game::PurchasePolicy::Cheapest;
    /// The player watches the rewarded video that refills the field whenever it is offered.
    bool rewarded = false;
    /// Levels a session plays before the game is closed and started again; 0: one session for all.
    int sessionLevels = 0;
    /// Game minutes between one session's end and the next one's start (the offline earnings).
    int awayMinutes = 60;
};

/// The first session's local time when the simulation plays several ("YYYY-MM-DD HH:MM:SS").
inline constexpr const char* kSimulationStartClock = "2027-01-04 09:00:00";
/// The longest time away between two sessions, in minutes (a year).
constexpr int kMaxAwayMinutes = 525600;

/// The most levels one simulation plays (a few hours of machine time).
constexpr int kMaxSimulatedLevels = 100000;

struct ParsedCommandLine {
    enum class Kind { Run, Prefs, Simulate, Exit } kind = Kind::Run;
    Options options;
    std::vector<std::string> prefsArgs;  // the words after "prefs"
    SimulateOptions simulate;
    int exitCode = 0;     // for Exit: 0 after --help, 2 after an error
    std::string message;  // for Exit: the help text or the error
};

[[nodiscard]] ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

/// "YYYY-MM-DD HH:MM:SS" as a local time; nullopt when malformed or not a real date.
[[nodiscard]] std::optional<std::tm> ParseClock(const std::string& text);

}  // namespace app
