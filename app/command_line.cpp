#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {
namespace {

// Where a refused command line sends its reader: the simulation's own options are listed apart.
std::string HelpHint(bool simulation) {
    return simulation ? "Run 'posedrop simulate --help' for its options."
                      : "Run 'posedrop --help' for the options.";
}

/// Reads exactly `digits` decimal digits at `text[at]`.
std::optional<int> Digits(const std::string& text, size_t at, size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "WxH" with both sides from 1 to 16384 pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || x > 5 || text.size() - x - 1 > 5)
        return false;
    const std::optional<int> w = Digits(text, 0, x), h = Digits(text, x + 1, text.size() - x - 1);
    if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return false;
    width = *w;
    height = *h;
    return true;
}

// The longest run --seconds and --frames take (a year of seconds; as many frames).
constexpr double kMaxRunLength = 31536000.0;

// Seconds from 0 to kMaxAdLatency, the whole text a number.
constexpr double kMaxAdLatency = 3600.0;
bool ParseLatency(const std::string& text, float& seconds) {
    double value = 0.0;
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        if (used != text.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    if (!std::isfinite(value) || value < 0.0 || value > kMaxAdLatency) return false;
    seconds = static_cast<float>(value);
    return true;
}

}  // namespace

std::optional<std::tm> ParseClock(const std::string& text) {
    // YYYY-MM-DD HH:MM:SS, every field its fixed width.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    std::tm t{};
    t.tm_year = *year - 1900;
    t.tm_mon = *month - 1;
    t.tm_mday = *day;
    t.tm_hour = *hour;
    t.tm_min = *minute;
    t.tm_sec = *second;
    // Normalising through timegm shows whether the fields named a real moment (no 31 February). Its
    // result -1 is also the second before 1970, so the fields alone decide.
    std::tm check = t;
    timegm(&check);
    if (check.tm_year != t.tm_year || check.tm_mday != t.tm_mday || check.tm_mon != t.tm_mon ||
        check.tm_hour != t.tm_hour || check.tm_min != t.tm_min || check.tm_sec != t.tm_sec)
        return std::nullopt;
    check.tm_isdst = -1;
    return check;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine result;
    Options& o = result.options;
    CLI::App cli{
        "posedrop: pose the character, ride the car, drop onto the props, catch them.\n"
        "Without --headless the game opens a window.",
        "posedrop"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    cli.footer(
        "Input script (--input): one action a line, '#' starts a comment, times in seconds:\n"
        "  0.5 press X Y | move X Y | release | touches N | key P | click NAME | press-on NAME |\n"
        "      capture FILE\n"
        "  (screen pixels, origin bottom-left; NAME an object's name or @Type; capture writes the frame\n"
        "  as PNG in window runs)\n"
        "Settings: posedrop prefs [--data-dir DIR] dump | get KEY | set KEY int|float|text VALUE\n"
        "Balance simulation: posedrop simulate --levels N --out DIR [--seed S] [--autoplay-policy P]\n"
        "  [--session-levels K [--away-minutes M]] [--data-dir D] (posedrop simulate --help for more)");

    std::string screen, clock, dataDir, logFile, input, capture, deviceModel, osDescription, ads, adLatency,
        msaa;
    cli.add_flag("--headless", o.headless, "No window and no audio device; fixed time step");
    cli.add_flag("--demo", o.demo, "Show the engine's demo scene instead of the game");
    auto* dataDirOption = cli.add_option("--data-dir", dataDir,
                                         "Where the store (DIR/progress.db), the log, screenshots and "
                                         "compiled shaders (DIR/programs.bin) live");
    const CLI::Validator positive(
        [](std::string& text) -> std::string {
            double value = 0.0;
            try {
                size_t used = 0;
                value = std::stod(text, &used);
                if (used != text.size()) return "must be a number greater than 0, got '" + text + "'";
            } catch (const std::exception&) {
                return "must be a number greater than 0, got '" + text + "'";
            }
            if (!std::isfinite(value) || value > kMaxRunLength)
                return "must be a finite number up to " +
                       std::to_string(static_cast<long long>(kMaxRunLength)) + ", got " + text;
            return value > 0.0 ? std::string() : "must be greater than 0, got " + text;
        },
        "POSITIVE");
    auto* seconds =
        cli.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(positive);
    auto* frames = cli.add_option("--frames", o.frames, "Stop after N frames")->check(positive);
    seconds->excludes(frames);
    cli.add_option("--dt", o.dt, "Seconds per frame (headless default 1/60; a window follows the clock)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double value = 0.0;
                try {
                    size_t used = 0;
                    value = std::stod(text, &used);
                    if (used != text.size()) return "must be a number from 0.0001 to 1, got '" + text + "'";
                } catch (const std::exception&) {
                    return "must be a number from 0.0001 to 1, got '" + text + "'";
                }
                // A NaN fails every comparison, so it is caught here, not by a range.
                return std::isfinite(value) && value >= 1e-4 && value <= 1.0
                           ? std::string()
                           : "must be a number from 0.0001 to 1, got " + text;
            },
            "SEC"));
    cli.add_option("--seed", o.seed, "Seed of the game's random numbers (default 1)");
    cli.add_option("--screen", screen, "Screen size in pixels, WxH (default 540x1200)");
    cli.add_option("--log-file", logFile, "Also write every log line to FILE");
    cli.add_option("--clock", clock, "The local time at the start, \"YYYY-MM-DD HH:MM:SS\"");
    cli.add_option("--input", input, "Play scripted input from FILE (format below)")
        ->check(CLI::ExistingFile);
    auto* captureOption =
        cli.add_option("--capture", capture, "Window runs: write the last frame to FILE as PNG on exit");
    auto* model =
        cli.add_option("--device-model", deviceModel,
                       "The phone's model string (default \"Desktop\"); one with \"Pad\" or \"Pod\" "
                       "hides the vibration button");
    auto* os =
        cli.add_option("--os-description", osDescription,
                       "The phone's operating-system description, e.g. \"Android OS 7.1 / API-25 (N)\"; "
                       "the API level after its first '-' picks the vibration calls");
    cli.add_flag(
        "--log-android", o.logAndroid,
        "Write every call through the Android bridge (the vibrator's) to the log as \"[Android] ...\"");
    cli.add_flag("--stats", o.stats,
                 "At exit, print the frames, the median, p95, p99 and worst frame time split into "
                 "simulation and drawing, in a window when the first frame was on the screen, and the peak "
                 "memory (in a window F3 shows frame times)");
    auto* msaaOption = cli.add_option("--msaa", msaa,
                                      "Window runs: anti-aliasing, auto (the default: 4 samples a pixel on "
                                      "a GPU, none on a software renderer), 0 (none), 2, 4 or 8")
                           ->type_name("auto|N");
    std::string renderScale;
    auto* renderScaleOption =
        cli.add_option("--render-scale", renderScale,
                       "Window runs: the 3D scene's resolution against the screen's (the UI is always "
                       "drawn at full resolution), auto (the default: at most 540 x 1200 pixels on a "
                       "software renderer, full on a GPU) or a scale from 0.25 to 1, e.g. 0.75")
            ->type_name("auto|S");

    cli.add_flag("--dev-hooks", o.devHooks,
                 "Developer hooks: P saves a screenshot into DATA_DIR/posedrop_Screenshot/WxH/ and freezes "
                 "the game for good");

    auto* adsOption =
        cli.add_option("--ads", ads,
                       "How the stand-in ad network answers: fill (default: every ad loads), no-fill (it "
                       "starts, but no ad loads) or fail (it never starts)")
            ->type_name("fill|no-fill|fail");
    auto* latencyOption =
        cli.add_option("--ad-latency", adLatency,
                       "Seconds the ad network takes to start and to answer each load, 0 to 3600 (default 1)")
            ->type_name("S");

    std::string policy;
    auto* autoplay =
        cli.add_flag("--autoplay", o.autoplay,
                     "The game plays itself through the pointer: start, pose, ride, drop, claim, "
                     "buy, close ads (one log line per level)");
    auto* levels =
        cli.add_option("--levels", o.levels, "With --autoplay: end the run after N levels (1 or more)")
            ->check(CLI::Range(1, 1000000000).description(""))
            ->type_name("N");
    auto* policyOption =
        cli.add_option("--autoplay-policy", policy,
                       "With --autoplay: which upgrades it buys while affordable: cheapest (default: the "
                       "cheapest first), none, price, value or offline (that one only)")
            ->type_name("POLICY");

    auto* prefs = cli.add_subcommand("prefs", "Read and write the saved settings");
    prefs->prefix_command();
    prefs->set_help_flag();

    SimulateOptions& sim = result.simulate;
    std::string simOut, simDataDir, simPolicy;
    auto* simulate = cli.add_subcommand(
        "simulate",
        "The autoplay player plays N levels headless, as fast as the machine goes, from a fresh store; "
        "writes DIR/levels.csv (a row per level) and DIR/economy.png (money and upgrade levels over "
        "the levels), the game's log to DIR/posedrop.log, and a line of progress to standard error");
    simulate->set_help_flag("-h,--help", "Print this help and exit");
    simulate->footer(
        "levels.csv: level,props_caught,money_earned,TotalMoney,PriceLv,ValueLv,OfflineLv,level_seconds,\n"
        "  resident_mb (game seconds; the process's resident memory when the level ended).\n"
        "Exit codes: 0 done; 1 the run stopped before N levels or no chart could be drawn; 2 a bad\n"
        "  command line, or a folder that cannot be used.");
    simulate
        ->add_option("--levels", sim.levels,
                     "How many levels to play, 1 to " + std::to_string(kMaxSimulatedLevels))
        ->required()
        ->check(CLI::Range(1, kMaxSimulatedLevels));
    simulate->add_option("--out", simOut, "The folder for levels.csv, economy.png and posedrop.log")
        ->required();
    simulate->add_option("--seed", sim.seed, "Seed of the game's random numbers (default 1)");
    auto* simPolicyOption = simulate
                                ->add_option("--autoplay-policy", simPolicy,
                                             "Which upgrades the player buys while affordable: cheapest "
                                             "(default: the cheapest first), none, price, value or offline")
                                ->type_name("POLICY");
    simulate
        ->add_option("--session-levels", sim.sessionLevels,
                     "Close the game and start it again after every K levels, as a player comes back "
                     "(default: one session for all the levels); the first session starts at " +
                         std::string(kSimulationStartClock))
        ->type_name("K")
        ->check(CLI::Range(1, kMaxSimulatedLevels));
    auto* simAwayOption =
        simulate->add_option("--away-minutes", sim.awayMinutes,
                             "With --session-levels: the game minutes between a session's end and the next "
                             "start, paid as offline earnings (default 60, 0 to " +
                                 std::to_string(kMaxAwayMinutes) + ")");
    simAwayOption->type_name("M")->check(CLI::Range(0, kMaxAwayMinutes));
    auto* simDataDirOption = simulate->add_option(
        "--data-dir", simDataDir,
        "Play from this data folder's store as it is (default: DIR/data, emptied of an earlier "
        "simulation's store and started afresh)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.kind = ParsedCommandLine::Kind::Exit;
        result.message = *simulate ? simulate->help() : cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.kind = ParsedCommandLine::Kind::Exit;
        result.exitCode = 2;
        result.message = std::string("posedrop: ") + e.what() + "\n" + HelpHint(static_cast<bool>(*simulate));
        return result;
    }
    auto fail = [&](const std::string& message) {
        result.kind = ParsedCommandLine::Kind::Exit;
        result.exitCode = 2;
        result.message = "posedrop: " + message + "\n" + HelpHint(static_cast<bool>(*simulate));
        return result;
    };
    if (*prefs) {
        result.kind = ParsedCommandLine::Kind::Prefs;
        result.prefsArgs = prefs->remaining();
        return result;
    }
    if (*simulate) {
        if (simOut.empty()) return fail("simulate --out takes a folder; got an empty path");
        if (simAwayOption->count() > 0 && sim.sessionLevels == 0)
            return fail("simulate --away-minutes is the time between sessions: give --session-levels too");
        if (simDataDirOption->count() > 0 && simDataDir.empty())
            return fail("simulate --data-dir takes a folder; got an empty path");
        if (simPolicyOption->count() > 0) {
            const std::optional<game::PurchasePolicy> policy = game::ParsePurchasePolicy(simPolicy);
            if (!policy)
                return fail(
                    "simulate --autoplay-policy takes cheapest, none, price, value or offline; got '" +
                    simPolicy + "'");
            sim.policy = *policy;
        }
        result.kind = ParsedCommandLine::Kind::Simulate;
        sim.out = simOut;
        if (!simDataDir.empty()) sim.dataDir = simDataDir;
        return result;
    }
    if (!screen.empty() && !ParseScreen(screen, o.screenWidth, o.screenHeight))
        return fail("--screen takes WxH in pixels, e.g. 540x1200; got '" + screen + "'");
    if (!clock.empty()) {
        o.clock = ParseClock(clock);
        if (!o.clock) return fail("--clock takes \"YYYY-MM-DD HH:MM:SS\"; got '" + clock + "'");
    }
    if (adsOption->count() > 0) {
        const std::optional<engine::AdFill> fill = engine::ParseAdFill(ads);
        if (!fill) return fail("--ads takes fill, no-fill or fail; got '" + ads + "'");
        o.adFill = *fill;
    }
    if (msaaOption->count() > 0) {
        if (msaa == "auto")
            o.multisamples = engine::kAutoMultisamples;
        else if (msaa == "0" || msaa == "2" || msaa == "4" || msaa == "8")
            o.multisamples = std::stoi(msaa);
        else
            return fail("--msaa takes auto, 0, 2, 4 or 8 samples a pixel; got '" + msaa + "'");
    }
    if (renderScaleOption->count() > 0) {
        char* end = nullptr;
        const float scale = std::strtof(renderScale.c_str(), &end);
        if (renderScale == "auto")
            o.renderScale = engine::kAutoRenderScale;
        else if (!renderScale.empty() && end && *end == '\0' && scale >= 0.25f && scale <= 1.0f)
            o.renderScale = scale;
        else
            return fail("--render-scale takes auto or a scale from 0.25 to 1, e.g. 0.75; got '" +
                        renderScale + "'");
    }
    if (latencyOption->count() > 0 && !ParseLatency(adLatency, o.adLatency))
        return fail("--ad-latency takes seconds from 0 to 3600, e.g. 0.5; got '" + adLatency + "'");
    if (!o.autoplay && (levels->count() > 0 || policyOption->count() > 0))
        return fail(std::string(levels->count() > 0 ? "--levels" : "--autoplay-policy") +
                    " needs --autoplay");
    if (o.autoplay && !input.empty())
        return fail("--autoplay and --input both drive the pointer: give one of them");
    if (policyOption->count() > 0) {
        const std::optional<game::PurchasePolicy> parsed = game::ParsePurchasePolicy(policy);
        if (!parsed)
            return fail("--autoplay-policy takes cheapest, none, price, value or offline; got '" + policy +
                        "'");
        o.autoplayPolicy = *parsed;
    }
    if (autoplay->count() > 0 && o.demo) return fail("--autoplay plays the game, not the --demo scene");
    if (dataDirOption->count() > 0 && dataDir.empty())
        return fail("--data-dir takes a folder; got an empty path");
    if (captureOption->count() > 0 && capture.empty())
        return fail("--capture takes a file name; got an empty path");
    if (o.headless && !capture.empty())
        return fail("--capture writes the window's last frame, and a --headless run draws none");
    if (!dataDir.empty()) o.dataDir = dataDir;
    if (!logFile.empty()) o.logFile = logFile;
    if (!input.empty()) o.input = input;
    if (!capture.empty()) o.capture = capture;
    // An empty model or description is a value too (a device that reports none).
    if (model->count() > 0) o.deviceModel = deviceModel;
    if (os->count() > 0) o.osDescription = osDescription;
    return result;
}

}  // namespace app
