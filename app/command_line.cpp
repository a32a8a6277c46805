/*
 * Turns the words of the command line into a ParsedCommandLine that says whether to run the game,
 * handle settings, simulate or exit with a message. ParseCommandLine first lets the Add functions
 * declare the options to CLI11, which writes simple values straight into the option structs and
 * leaves others as text in the Words structs. After the parse the Check functions turn those texts
 * into typed values and look at combinations; the first problem ends in exit code 2 with a hint to
 * the right help. The Words structs and the result are bound by reference, so they must stay in
 * place until the parse is done.
 */
#include "app/command_line.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <functional>

namespace app {
namespace {

// Where a refused command line sends its reader: the simulation's own options are listed apart.
std::string HelpHint(bool simulation) {
    return simulation ? "Run 'posedrop simulate --help' for its options."
                      : "Run 'posedrop --help' for the options.";
}

/// Reads exactly `digits` decimal digits at `text[at]`.
std::optional<int> Digits(const std::string& text, size_t at, size_t digits) {
    // Tested first, so a field that would run past the end is refused and not read.
    // Digits("2027-01-04", 5, 2) reads '0' and '1' and gives 1.
    if (at + digits > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        // Signs and spaces are refused too, which the library's conversions would let through at
        // the front.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // The callers ask for at most five digits, so the value stays at or below 99999 and cannot
        // overflow an int.
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "WxH" with both sides from 1 to 16384 pixels.
bool ParseScreen(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    // Each side needs at least one digit and at most five, enough for 16384. For "540x1200" x is
    // 3, so the width has 3 digits and the height 8 - 3 - 1 = 4. A second 'x' lands in the height
    // and fails there as a non-digit.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || x > 5 || text.size() - x - 1 > 5)
        return false;
    const std::optional<int> w = Digits(text, 0, x), h = Digits(text, x + 1, text.size() - x - 1);
    if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return false;
    // Written only once both sides have passed, so a refused text leaves the caller's size as it
    // was.
    width = *w;
    height = *h;
    return true;
}

/// The whole text as a number, as strtod reads one ("0.5", "1e3", and also "inf" and "nan", which the
/// ranges below refuse); nullopt when it is no number or has anything after it.
std::optional<double> ParseNumber(const std::string& text) {
    // stod throws both for text that is no number and for one too large for a double, such as
    // "1e999"; either way the answer is nullopt.
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        // For "0.5s" stod stops after 3 of 4 characters, so the text is refused instead of being
        // cut down to 0.5.
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// The range a real-number option takes. `aboveLow`: greater than `low` (a length of time), else from
/// `low`. Every comparison is written so that a NaN fails it.
struct NumberRange {
    double low = 0.0;
    double high = 0.0;
    bool aboveLow = false;

    // The upper end always belongs to the range, the lower one only without aboveLow:
    // kRunLength.Holds(0) is false, kAdLatency.Holds(0) is true.
    [[nodiscard]] bool Holds(double value) const {
        return std::isfinite(value) && (aboveLow ? value > low : value >= low) && value <= high;
    }
};

/// The one check of the real-number options given to CLI11: the text is a number, within `range`.
CLI::Validator NumberIn(NumberRange range, std::string typeName) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the reason for
    // a refusal. The range is captured by value because the option keeps the validator after this
    // function has returned.
    return CLI::Validator(
        [range](std::string& text) -> std::string {
            const std::optional<double> value = ParseNumber(text);
            // An open lower end needs its own wording, as "from 0" would promise that 0 is
            // accepted.
            if (range.aboveLow) {
                if (!value) return fmt::format("must be a number greater than {}, got '{}'", range.low, text);
                // Infinity and NaN are sorted out here, so the comparison below sees only finite
                // numbers: "0" for --seconds gets that far and is refused as not greater than 0.
                if (!std::isfinite(*value) || *value > range.high)
                    return fmt::format("must be a finite number up to {}, got {}", range.high, text);
                return *value > range.low ? std::string()
                                          : fmt::format("must be greater than {}, got {}", range.low, text);
            }
            if (!value)
                return fmt::format("must be a number from {} to {}, got '{}'", range.low, range.high, text);
            return range.Holds(*value)
                       ? std::string()
                       : fmt::format("must be a number from {} to {}, got {}", range.low, range.high, text);
        },
        std::move(typeName));
}

// The longest run --seconds and --frames take (a year of seconds; as many frames).
constexpr NumberRange kRunLength{0.0, 31536000.0, true};
// Frame time, ad latency and render scale accept both ends of their range; of these four only the
// run length excludes its lower one.
constexpr NumberRange kFrameSeconds{1e-4, 1.0, false};
// The help texts and refusals of --ad-latency and --render-scale spell their bounds out by hand,
// so a change to these two ranges has to be made there as well.
constexpr NumberRange kAdLatency{0.0, 3600.0, false};
constexpr NumberRange kRenderScale{0.25, 1.0, false};

// The options' texts as given, and the options whose presence matters, between the parse and the
// checks that turn them into Options. One group a topic, in the order --help lists them: a new option
// joins its topic (its text here, its declaration in the topic's Add…, its check in its Check…).
struct RunWords {
    // The Option pointers in these structs belong to the CLI::App and are valid only while it
    // lives. Their count() tells an option given with an empty value from one not given, which the
    // text alone cannot.
    CLI::Option* dataDir = nullptr;
    std::string dataDirText;
};
struct OutputWords {
    // logFile and input have no Option beside them: CheckOutputOptions goes by whether their text
    // is empty.
    std::string screen, logFile, clock, input, capture;
    CLI::Option* screenOption = nullptr;
    CLI::Option* clockOption = nullptr;
    CLI::Option* captureOption = nullptr;
};
struct DeviceWords {
    std::string model, osDescription;
    CLI::Option* modelOption = nullptr;
    CLI::Option* osOption = nullptr;
};
// Both values are kept as text because each option takes either the word auto or a number, which a
// plain numeric binding could not hold.
struct WindowWords {
    std::string msaa, renderScale;
    CLI::Option* msaaOption = nullptr;
    CLI::Option* renderScaleOption = nullptr;
};
// Both arrive as text and are converted by CheckAdOptions, which also words the refusals.
struct AdWords {
    std::string fill, latency;
    CLI::Option* fillOption = nullptr;
    CLI::Option* latencyOption = nullptr;
};
// The flags and the level count go straight into Options; their pointers are here so that
// CheckAutoplayOptions can tell which of them appeared on the command line.
struct AutoplayWords {
    std::string policy;
    CLI::Option* autoplay = nullptr;
    CLI::Option* levels = nullptr;
    CLI::Option* policyOption = nullptr;
    CLI::Option* rewarded = nullptr;
};
// After the parse, command tells whether the subcommand was used, which decides both the branch
// taken and the help that a refusal points to.
struct SimulateWords {
    CLI::App* command = nullptr;
    std::string out, dataDir, policy;
    CLI::Option* policyOption = nullptr;
    CLI::Option* awayOption = nullptr;
    CLI::Option* dataDirOption = nullptr;
};

/// Each topic's check: the problem as the refusal states it, or an empty text.
using Problem = std::string;

// --- the run: what is played, where it keeps its files, how long, at what pace ---

void AddRunOptions(CLI::App& cli, Options& o, RunWords& w) {
    cli.add_flag("--headless", o.headless, "No window and no audio device; fixed time step");
    cli.add_flag("--demo", o.demo, "Show the engine's demo scene instead of the game");
    w.dataDir = cli.add_option("--data-dir", w.dataDirText,
                               "Where the store (DIR/progress.db), the log, screenshots and "
                               "compiled shaders (DIR/programs.bin) live");
    // seconds, frames and dt are bound to optionals: without the option they stay unset, which
    // differs from every value that the range checks let through.
    auto* seconds = cli.add_option("--seconds", o.seconds, "Stop after S seconds of game time")
                        ->check(NumberIn(kRunLength, "POSITIVE"));
    auto* frames =
        cli.add_option("--frames", o.frames, "Stop after N frames")->check(NumberIn(kRunLength, "POSITIVE"));
    // Giving both is a parse error, so at most one of the two ends up set in Options.
    seconds->excludes(frames);
    cli.add_option("--dt", o.dt, "Seconds per frame (headless default 1/60; a window follows the clock)")
        ->check(NumberIn(kFrameSeconds, "SEC"));
    cli.add_option("--seed", o.seed, "Seed of the game's random numbers (default 1)");
}

Problem CheckRunOptions(Options& o, const RunWords& w) {
    // An explicit empty folder is refused; the line below would otherwise treat it like a missing
    // option and drop it without a word.
    if (w.dataDir->count() > 0 && w.dataDirText.empty())
        return "--data-dir takes a folder; got an empty path";
    if (!w.dataDirText.empty()) o.dataDir = w.dataDirText;
    return {};
}

// --- what the run is given and what it leaves: screen size, log, clock, input script, capture ---

void AddOutputOptions(CLI::App& cli, OutputWords& w) {
    w.screenOption = cli.add_option("--screen", w.screen, "Screen size in pixels, WxH (default 540x1200)");
    cli.add_option("--log-file", w.logFile, "Also write every log line to FILE");
    w.clockOption =
        cli.add_option("--clock", w.clock, "The local time at the start, \"YYYY-MM-DD HH:MM:SS\"");
    // ExistingFile runs during the parse, so a script that does not exist is refused there and
    // CheckOutputOptions need not look for it.
    cli.add_option("--input", w.input, "Play scripted input from FILE (format below)")
        ->check(CLI::ExistingFile);
    w.captureOption =
        cli.add_option("--capture", w.capture, "Window runs: write the last frame to FILE as PNG on exit");
}

Problem CheckOutputOptions(Options& o, const OutputWords& w) {
    // ParseScreen writes into Options itself, and only on success; without the option the size set
    // there as a default stays.
    if (w.screenOption->count() > 0 && !ParseScreen(w.screen, o.screenWidth, o.screenHeight))
        return "--screen takes WxH in pixels, e.g. 540x1200; got '" + w.screen + "'";
    if (w.clockOption->count() > 0) {
        // ParseClock gives nullopt for an impossible date as well as for a wrong form, so
        // "2027-02-30 09:00:00" is refused here.
        o.clock = ParseClock(w.clock);
        if (!o.clock) return "--clock takes \"YYYY-MM-DD HH:MM:SS\"; got '" + w.clock + "'";
    }
    if (w.captureOption->count() > 0 && w.capture.empty())
        return "--capture takes a file name; got an empty path";
    // The text can stand for the option's presence here, since an empty name has been refused just
    // above.
    if (o.headless && !w.capture.empty())
        return "--capture writes the window's last frame, and a --headless run draws none";
    // An empty text leaves the optional unset, so whoever tests these three optionals finds either
    // nothing or a non-empty path.
    if (!w.logFile.empty()) o.logFile = w.logFile;
    if (!w.input.empty()) o.input = w.input;
    if (!w.capture.empty()) o.capture = w.capture;
    return {};
}

// --- the phone the game believes it runs on ---

void AddDeviceOptions(CLI::App& cli, Options& o, DeviceWords& w) {
    w.modelOption =
        cli.add_option("--device-model", w.model,
                       "The phone's model string (default \"Desktop\"); one with \"Pad\" or \"Pod\" "
                       "hides the vibration button");
    w.osOption =
        cli.add_option("--os-description", w.osDescription,
                       "The phone's operating-system description, e.g. \"Android OS 7.1 / API-25 (N)\"; "
                       "the API level after its first '-' picks the vibration calls");
    cli.add_flag(
        "--log-android", o.logAndroid,
        "Write every call through the Android bridge (the vibrator's) to the log as \"[Android] ...\"");
}

// Has no input to refuse; it keeps the common signature because ParseCommandLine runs the checks
// from one list.
Problem CheckDeviceOptions(Options& o, const DeviceWords& w) {
    // An empty model or description is a value too (a device that reports none).
    if (w.modelOption->count() > 0) o.deviceModel = w.model;
    if (w.osOption->count() > 0) o.osDescription = w.osDescription;
    return {};
}

// --- the window and the developer's tools: frame statistics, anti-aliasing, hooks ---

void AddWindowOptions(CLI::App& cli, Options& o, WindowWords& w) {
    cli.add_flag("--stats", o.stats,
                 "At exit, print the frames, the median, p95, p99 and worst frame time split into "
                 "simulation and drawing, in a window when the first frame was on the screen, and the peak "
                 "memory (in a window F3 shows frame times)");
    w.msaaOption = cli.add_option("--msaa", w.msaa,
                                  "Window runs: anti-aliasing, auto (the default: 4 samples a pixel on "
                                  "a GPU, none on a software renderer), 0 (none), 2, 4 or 8")
                       ->type_name("auto|N");
    w.renderScaleOption =
        cli.add_option("--render-scale", w.renderScale,
                       "Window runs: the 3D scene's resolution against the screen's (the UI is always "
                       "drawn at full resolution), auto (the default: at most 540 x 1200 pixels on a "
                       "software renderer, full on a GPU) or a scale from 0.25 to 1, e.g. 0.75")
            ->type_name("auto|S");
    cli.add_flag("--dev-hooks", o.devHooks,
                 "Developer hooks: P saves a screenshot into DATA_DIR/posedrop_Screenshot/WxH/ and freezes "
                 "the game for good");
}

Problem CheckWindowOptions(Options& o, const WindowWords& w) {
    if (w.msaaOption->count() > 0) {
        // Only the listed spellings pass, so "3" and also "08" are refused, and stoi gets nothing
        // but a text that it can convert.
        if (w.msaa == "auto")
            o.multisamples = engine::kAutoMultisamples;
        else if (w.msaa == "0" || w.msaa == "2" || w.msaa == "4" || w.msaa == "8")
            o.multisamples = std::stoi(w.msaa);
        else
            return "--msaa takes auto, 0, 2, 4 or 8 samples a pixel; got '" + w.msaa + "'";
    }
    if (w.renderScaleOption->count() > 0) {
        // The word auto gives nullopt here, which does not matter because its branch is tested
        // first. "nan" does count as a number at this point and reaches the refusal through Holds.
        const std::optional<double> scale = ParseNumber(w.renderScale);
        if (w.renderScale == "auto")
            o.renderScale = engine::kAutoRenderScale;
        else if (scale && kRenderScale.Holds(*scale))
            o.renderScale = static_cast<float>(*scale);
        else
            return "--render-scale takes auto or a scale from 0.25 to 1, e.g. 0.75; got '" + w.renderScale +
                   "'";
    }
    return {};
}

// --- the stand-in ad network ---

void AddAdOptions(CLI::App& cli, AdWords& w) {
    w.fillOption =
        cli.add_option("--ads", w.fill,
                       "How the stand-in ad network answers: fill (default: every ad loads), no-fill (it "
                       "starts, but no ad loads) or fail (it never starts)")
            ->type_name("fill|no-fill|fail");
    w.latencyOption =
        cli.add_option("--ad-latency", w.latency,
                       "Seconds the ad network takes to start and to answer each load, 0 to 3600 (default 1)")
            ->type_name("S");
}

Problem CheckAdOptions(Options& o, const AdWords& w) {
    if (w.fillOption->count() > 0) {
        // An unknown word comes back as nullopt and is refused before adFill is touched.
        const std::optional<engine::AdFill> fill = engine::ParseAdFill(w.fill);
        if (!fill) return "--ads takes fill, no-fill or fail; got '" + w.fill + "'";
        o.adFill = *fill;
    }
    if (w.latencyOption->count() > 0) {
        const std::optional<double> latency = ParseNumber(w.latency);
        // The lower end belongs to the range, so 0 passes; a number with a unit, such as "2s", is
        // stopped by ParseNumber.
        if (!latency || !kAdLatency.Holds(*latency))
            return "--ad-latency takes seconds from 0 to 3600, e.g. 0.5; got '" + w.latency + "'";
        o.adLatency = static_cast<float>(*latency);
    }
    return {};
}

// --- the game playing itself ---

void AddAutoplayOptions(CLI::App& cli, Options& o, AutoplayWords& w) {
    w.autoplay = cli.add_flag("--autoplay", o.autoplay,
                              "The game plays itself through the pointer: start, pose, ride, drop, claim, "
                              "buy, close ads (one log line per level)");
    // The range starts at 1, so zero and negative counts are refused during the parse and a set
    // value is a usable number of levels.
    w.levels = cli.add_option("--levels", o.levels, "With --autoplay: end the run after N levels (1 or more)")
                   ->check(CLI::Range(1, 1000000000).description(""))
                   ->type_name("N");
    w.policyOption =
        cli.add_option("--autoplay-policy", w.policy,
                       "With --autoplay: which upgrades it buys while affordable: cheapest (default: the "
                       "cheapest first), none, price, value or offline (that one only)")
            ->type_name("POLICY");
    w.rewarded =
        cli.add_flag("--autoplay-rewarded", o.autoplayRewarded,
                     "With --autoplay: watch the rewarded video that refills the field whenever it is "
                     "offered");
}

Problem CheckAutoplayOptions(Options& o, const AutoplayWords& w) {
    // Names the first one given, in the order levels, policy, rewarded: with both --levels 5 and
    // --autoplay-rewarded the message is about --levels. The policy has a default in Options, so
    // only count() shows that it was typed.
    if (!o.autoplay && (w.levels->count() > 0 || w.policyOption->count() > 0 || w.rewarded->count() > 0))
        return std::string(w.levels->count() > 0         ? "--levels"
                           : w.policyOption->count() > 0 ? "--autoplay-policy"
                                                         : "--autoplay-rewarded") +
               " needs --autoplay";
    // o.input is filled in by CheckOutputOptions, so this check has to run after that one; in the
    // other order the clash would go unnoticed.
    if (o.autoplay && o.input) return "--autoplay and --input both drive the pointer: give one of them";
    if (w.policyOption->count() > 0) {
        const std::optional<game::PurchasePolicy> parsed = game::ParsePurchasePolicy(w.policy);
        if (!parsed)
            return "--autoplay-policy takes cheapest, none, price, value or offline; got '" + w.policy + "'";
        o.autoplayPolicy = *parsed;
    }
    if (w.autoplay->count() > 0 && o.demo) return "--autoplay plays the game, not the --demo scene";
    return {};
}

// --- posedrop simulate ---

void AddSimulateCommand(CLI::App& cli, SimulateOptions& sim, SimulateWords& w) {
    // The subcommand's options are separate from the main ones even where the names match: --seed
    // after simulate fills SimulateOptions::seed, not Options::seed.
    auto* simulate = w.command = cli.add_subcommand(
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
    // Being required, a missing --levels fails in the parse, so the 0 that SimulateOptions starts
    // with never reaches a simulation.
    simulate
        ->add_option("--levels", sim.levels,
                     "How many levels to play, 1 to " + std::to_string(kMaxSimulatedLevels))
        ->required()
        ->check(CLI::Range(1, kMaxSimulatedLevels));
    simulate->add_option("--out", w.out, "The folder for levels.csv, economy.png and posedrop.log")
        ->required();
    simulate->add_option("--seed", sim.seed, "Seed of the game's random numbers (default 1)");
    w.policyOption = simulate
                         ->add_option("--autoplay-policy", w.policy,
                                      "Which upgrades the player buys while affordable: cheapest "
                                      "(default: the cheapest first), none, price, value or offline")
                         ->type_name("POLICY");
    simulate->add_flag("--autoplay-rewarded", sim.rewarded,
                       "The player watches the rewarded video that refills the field whenever it is offered");
    // The range starts at 1, which leaves 0 to mean that the option was not given;
    // CheckSimulateCommand relies on this.
    simulate
        ->add_option("--session-levels", sim.sessionLevels,
                     "Close the game and start it again after every K levels, as a player comes back "
                     "(default: one session for all the levels); the first session starts at " +
                         std::string(kSimulationStartClock))
        ->type_name("K")
        ->check(CLI::Range(1, kMaxSimulatedLevels));
    w.awayOption =
        simulate->add_option("--away-minutes", sim.awayMinutes,
                             "With --session-levels: the game minutes between a session's end and the next "
                             "start, paid as offline earnings (default 60, 0 to " +
                                 std::to_string(kMaxAwayMinutes) + ")");
    // Unlike the session length, 0 is a valid value here: the next session then starts at the
    // minute the last one ended.
    w.awayOption->type_name("M")->check(CLI::Range(0, kMaxAwayMinutes));
    w.dataDirOption =
        simulate->add_option("--data-dir", w.dataDir,
                             "Play from this data folder's store as it is (default: DIR/data, emptied "
                             "of an earlier simulation's store and started afresh)");
}

Problem CheckSimulateCommand(SimulateOptions& sim, const SimulateWords& w) {
    // required() asks for the option to be present, not for a non-empty value, so an empty folder
    // is caught here.
    if (w.out.empty()) return "simulate --out takes a folder; got an empty path";
    // awayMinutes starts at 60, so the count and not the value shows that the option was given.
    if (w.awayOption->count() > 0 && sim.sessionLevels == 0)
        return "simulate --away-minutes is the time between sessions: give --session-levels too";
    if (w.dataDirOption->count() > 0 && w.dataDir.empty())
        return "simulate --data-dir takes a folder; got an empty path";
    if (w.policyOption->count() > 0) {
        const std::optional<game::PurchasePolicy> policy = game::ParsePurchasePolicy(w.policy);
        if (!policy)
            return "simulate --autoplay-policy takes cheapest, none, price, value or offline; got '" +
                   w.policy + "'";
        sim.policy = *policy;
    }
    sim.out = w.out;
    if (!w.dataDir.empty()) sim.dataDir = w.dataDir;
    return {};
}

// Indexed by month - 1, with 28 for February; ParseClock adds the leap day.
constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Every fourth year, except the full centuries that 400 does not divide: 2028 and 2000 are leap
// years, 2100 is not.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

// Works in three stages: length and separators, then the digits of each field, then the calendar.
// The length test has to come first because the separators are read at fixed positions up to 16.
std::optional<std::tm> ParseClock(const std::string& text) {
    // YYYY-MM-DD HH:MM:SS, every field its fixed width.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The calendar is checked here, field by field, rather than by normalising through timegm: not every
    // C library normalises out-of-range fields the same way (the browser's does not). Year 0 is no year
    // of the calendar the game's dates are written in (it runs from year 1).
    if (*year < 1 || *month < 1 || *month > 12 || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    // The month has been checked by now, so the index lies between 0 and 11. February 2028 gives
    // 28 + 1 = 29 days and February 2027 gives 28, so the 29th passes only in the first.
    const int monthDays = kDaysInMonth[*month - 1] + (*month == 2 && IsLeapYear(*year) ? 1 : 0);
    if (*day < 1 || *day > monthDays) return std::nullopt;
    std::tm t{};
    // std::tm counts years from 1900 and months from 0: 2027-01-04 becomes 127, 0 and 4.
    t.tm_year = *year - 1900;
    t.tm_mon = *month - 1;
    t.tm_mday = *day;
    t.tm_hour = *hour;
    t.tm_min = *minute;
    t.tm_sec = *second;
    // A negative value leaves it to mktime to find out whether summer time applies; 0 would claim
    // that it does not.
    t.tm_isdst = -1;
    return t;
}

// Goes through declaration, parse, choice of subcommand and checks, in that order. It prints
// nothing and does not end the process: help and errors are handed back as Kind::Exit with a
// message and an exit code.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine result;
    // A reference into result, so what CLI11 and the checks write through it is already in the
    // object that is returned.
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

    RunWords run;
    OutputWords output;
    DeviceWords device;
    WindowWords window;
    AdWords ads;
    AutoplayWords autoplay;
    SimulateWords simulate;
    AddRunOptions(cli, o, run);
    AddOutputOptions(cli, output);
    AddDeviceOptions(cli, o, device);
    AddWindowOptions(cli, o, window);
    AddAdOptions(cli, ads);
    AddAutoplayOptions(cli, o, autoplay);
    auto* prefs = cli.add_subcommand("prefs", "Read and write the saved settings");
    // From the first word it does not know, prefs stops parsing and keeps the rest for
    // remaining(). It declares no options and its help flag is removed below, so --help too is
    // passed on as a plain word.
    prefs->prefix_command();
    prefs->set_help_flag();
    AddSimulateCommand(cli, result.simulate, simulate);

    // Returns a copy of result with the Exit fields set. The options in it may come from an
    // unfinished parse, so a caller has to look at kind before using them.
    const auto exitWith = [&](int code, const std::string& message) {
        result.kind = ParsedCommandLine::Kind::Exit;
        result.exitCode = code;
        result.message = message;
        return result;
    };
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler must stand before the general one;
        // otherwise --help would end as an error with code 2. After "simulate --help" the
        // subcommand counts as used and its own help is chosen.
        return exitWith(0, *simulate.command ? simulate.command->help() : cli.help());
    } catch (const CLI::ParseError& e) {
        return exitWith(
            2, std::string("posedrop: ") + e.what() + "\n" + HelpHint(static_cast<bool>(*simulate.command)));
    }
    const auto refuse = [&](const Problem& problem) {
        return exitWith(2, "posedrop: " + problem + "\n" + HelpHint(static_cast<bool>(*simulate.command)));
    };
    // Both subcommands return before the list of topic checks, which therefore runs only for a
    // plain run of the game. The words after prefs are handed on unexamined.
    if (*prefs) {
        result.kind = ParsedCommandLine::Kind::Prefs;
        result.prefsArgs = prefs->remaining();
        return result;
    }
    if (*simulate.command) {
        if (const Problem problem = CheckSimulateCommand(result.simulate, simulate); !problem.empty())
            return refuse(problem);
        result.kind = ParsedCommandLine::Kind::Simulate;
        return result;
    }
    // One topic after the other; the first problem found is the one reported.
    const std::function<Problem()> checks[] = {
        [&] { return CheckRunOptions(o, run); },       [&] { return CheckOutputOptions(o, output); },
        [&] { return CheckDeviceOptions(o, device); }, [&] { return CheckWindowOptions(o, window); },
        [&] { return CheckAdOptions(o, ads); },        [&] { return CheckAutoplayOptions(o, autoplay); },
    };
    for (const auto& check : checks) {
        if (const Problem problem = check(); !problem.empty()) return refuse(problem);
    }
    // kind still has its initial value Run here, and the checks have filled in the options.
    return result;
}

}  // namespace app
