/*
 * Plays a balance simulation and leaves a CSV row per level, a chart and the game's log in the
 * output folder. RunSimulateCommand makes and locks the folders and clears an earlier run's files.
 * PlaySessions then calls the given runner, once or once per session, and each level comes back
 * through the `onLevel` callback. That callback fills `records`, whose size tells PlaySessions how
 * far play has come and from which the chart and summary are made. Problems before play return
 * kUnusable; later ones are reported and give kIncomplete, with the remaining steps still carried
 * out.
 */
#include "app/simulate_command.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/chart_program.h"
#include "engine/core/log.h"
#include "engine/platform/app_paths.h"
#include "engine/platform/data_folder_lock.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int kDone = 0;
// The run took place, but levels, rows or the chart are lacking. kUnusable, by contrast, means
// that it stopped before any level was played.
constexpr int kIncomplete = 1;
constexpr int kUnusable = 2;

// The nine columns must stay in the order in which Row() writes its fields.
constexpr const char* kHeader =
    "level,props_caught,money_earned,TotalMoney,PriceLv,ValueLv,OfflineLv,level_seconds,resident_mb";

/// Without a terminal, a line of progress every this many levels (and after the last).
constexpr int kProgressEvery = 10;

/// The process's resident memory now, in bytes; 0 where the system does not say.
int64_t ResidentBytes() {
    // The first two numbers of statm are the total and the resident size, both counted in pages.
    // With pages of 4096 bytes, 25600 resident pages make 104857600 bytes, which Row() prints as
    // 100.0.
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

/// Whether `name` is a file the store leaves in its folder.
bool IsStoreFile(const std::string& name) {
    // The -wal, -shm and -journal names are the files SQLite keeps beside a database. They have to
    // go together with it, since a journal belongs to the one database it was written for.
    return name == "progress.db" || name == "progress.db-wal" || name == "progress.db-shm" ||
           name == "progress.db-journal" || name.starts_with("progress.db.corrupt-");
}

/// Checks that `dataDir` may be made an empty folder: it may be missing, or hold an earlier
/// simulation's store. Anything else in it is refused. Returns the problem, or an empty string, and
/// the store files to delete.
std::string CheckFreshDataFolder(const fs::path& dataDir, std::vector<fs::path>& storeFiles) {
    // Files are only collected here, not deleted, because a foreign file may turn up after several
    // store files and the folder must then be left untouched.
    std::error_code error;
    if (!fs::exists(dataDir, error)) return {};
    if (!fs::is_directory(dataDir, error)) return dataDir.string() + " is not a folder";
    for (const fs::directory_entry& entry : fs::directory_iterator(dataDir, error)) {
        const std::string name = entry.path().filename().string();
        // The name alone is not enough: a folder called progress.db is refused as well.
        if (!IsStoreFile(name) || !entry.is_regular_file(error))
            return fmt::format(
                "{} holds {}, which is not a store of an earlier simulation; give "
                "another --out, or --data-dir to play from a store as it is",
                dataDir.string(), name);
        storeFiles.push_back(entry.path());
    }
    // A folder that cannot be opened gives an iterator already at its end, so the loop is skipped.
    // Without this test it would pass for an empty one.
    if (error) return fmt::format("cannot read the folder {}: {}", dataDir.string(), error.message());
    return {};
}

/// Holds `folder` for this simulation, so that no other game or simulation plays from it meanwhile.
std::string Hold(const fs::path& folder, std::string_view option,
                 std::vector<std::unique_ptr<engine::DataFolderLock>>& locks) {
    // `option` is the command-line option that the message tells the user to change.
    engine::DataFolderClaim claim = engine::TakeDataFolder(folder);
    if (!claim.lock)
        return fmt::format("{} is in use by {}; wait for it to end, or give another {}", folder.string(),
                           claim.refusal, option);
    // Moved into the caller's list, so the folder stays held for as long as that list lives.
    locks.push_back(std::move(claim.lock));
    return {};
}

std::string Row(const game::LevelRecord& r, int64_t residentBytes) {
    return fmt::format("{},{},{},{},{},{},{},{:.3f},{:.1f}\n", r.level, r.propsCaught, r.moneyEarned,
                       r.totalMoney, r.priceLv, r.valueLv, r.offlineLv, r.levelSeconds,
                       static_cast<double>(residentBytes) / (1024.0 * 1024.0));
}

/// The log's "error: " lines: how many, and the first.
struct LogErrors {
    int count = 0;
    std::string first;
};

// A log that cannot be opened gives a count of 0. Only lines that begin with the prefix count, not
// those with "error: " further in.
LogErrors ErrorLines(const fs::path& log) {
    LogErrors errors;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with("error: ")) continue;
        // The old count is compared, so only the first match is kept as text.
        if (errors.count++ == 0) errors.first = line;
    }
    return errors;
}

}  // namespace

// Used for a whole simulation and for each single session. The session passes a copy with fewer
// levels, and the time limit shrinks with it. The log goes to `out` even when the store lies
// elsewhere.
Options SimulationGameOptions(const SimulateOptions& simulate, const fs::path& dataDir) {
    Options options;
    options.headless = true;
    options.dataDir = dataDir;
    options.seed = simulate.seed;
    options.logFile = simulate.out / "posedrop.log";
    options.autoplay = true;
    options.levels = simulate.levels;
    options.autoplayPolicy = simulate.policy;
    options.autoplayRewarded = simulate.rewarded;
    // The player ends the run after its last level; this only ends one that has stopped playing.
    options.seconds = kMaxSecondsPerLevel * simulate.levels;
    return options;
}

namespace {

/// `clock` moved on by `seconds` (calendar arithmetic on the fields; no time zone is involved).
std::tm Later(std::tm clock, double seconds) {
    // Fractions are rounded to whole seconds. After 95.6 s of play and 30 minutes away, 1895.6
    // becomes 1896, so a session begun at 10:00:00 is followed by one at 10:31:36.
    const std::time_t moved = timegm(&clock) + static_cast<std::time_t>(std::llround(seconds));
    std::tm result{};
    gmtime_r(&moved, &result);
    // gmtime_r sets this to 0, which mktime would read as standard time; -1 leaves the choice to
    // mktime, as for the first session's clock.
    result.tm_isdst = -1;
    return result;
}

/// Plays the simulation's levels: one run of the game, or with sessions one run every
/// `sessionLevels` levels from the same store, each starting `awayMinutes` after the one before ended
/// (in game time, so the player's offline earnings are offered). Rows are numbered across sessions.
/// Returns the first non-zero exit code of a run, or 0.
int PlaySessions(const SimulateOptions& simulate, const fs::path& dataDir, const LevelRunner& runner,
                 const std::function<void(const game::LevelRecord&)>& onLevel,
                 const std::vector<game::LevelRecord>& records) {
    // Without sessions no clock is set and the levels keep the runner's own numbers.
    if (simulate.sessionLevels <= 0) return runner(SimulationGameOptions(simulate, dataDir), onLevel);
    // Zeroed first, because get_time fills only the fields its format names.
    std::tm clock{};
    std::istringstream(kSimulationStartClock) >> std::get_time(&clock, "%Y-%m-%d %H:%M:%S");
    clock.tm_isdst = -1;
    // `records` is const here but grows during the loop, as `onLevel` appends to it. The callback
    // passed in must do so, or the first session looks cut short.
    while (static_cast<int>(records.size()) < simulate.levels) {
        const int before = static_cast<int>(records.size());
        SimulateOptions session = simulate;
        // The last session takes what is left: 25 levels in sessions of 10 are played as 10, 10
        // and 5, with `before` at 0, 10 and 20.
        session.levels = std::min(simulate.sessionLevels, simulate.levels - before);
        Options options = SimulationGameOptions(session, dataDir);
        options.clock = clock;
        // Each session its own seed, so that sessions do not replay one another's choices.
        options.seed = simulate.seed + static_cast<uint32_t>(before);
        double played = 0.0;
        // The record is copied to be renumbered: level 3 of the session that starts with `before`
        // at 20 becomes 23. The seconds added up here later move the clock on.
        const int code = runner(options, [&](const game::LevelRecord& record) {
            game::LevelRecord numbered = record;
            numbered.level = before + record.level;
            played += record.levelSeconds;
            onLevel(numbered);
        });
        // A session that ends short also stops the loop, even with code 0, so that no further
        // session starts from a player that got stuck. The caller notices it by the number of
        // records.
        if (code != 0 || static_cast<int>(records.size()) < before + session.levels) return code;
        clock = Later(clock, played + 60.0 * simulate.awayMinutes);
    }
    return 0;
}

}  // namespace

// `output.err` receives progress and problems, `output.out` the closing summary.
int RunSimulateCommand(const SimulateOptions& simulate, const SimulateOutput& output,
                       const LevelRunner& runner) {
    std::ostream& err = output.err;
    const auto unusable = [&](const std::string& problem) {
        err << "simulate: " << problem << '\n';
        return kUnusable;
    };
    // Everything is checked, and both folders held, before anything of an earlier run is touched.
    if (const std::string problem = engine::EnsureDirectory(simulate.out); !problem.empty())
        return unusable(problem);
    // Declared at function level so that both folders stay held until the return, through the
    // drawing of the chart and the reading of the log.
    std::vector<std::unique_ptr<engine::DataFolderLock>> locks;
    if (const std::string problem = Hold(simulate.out, "--out", locks); !problem.empty())
        return unusable(problem);
    const fs::path dataDir = simulate.dataDir.value_or(simulate.out / "data");
    std::vector<fs::path> earlierStore;
    // A folder given with --data-dir is played from as it is: its contents are not checked,
    // `earlierStore` stays empty and the deleting loop below does nothing.
    if (!simulate.dataDir) {
        if (const std::string problem = CheckFreshDataFolder(dataDir, earlierStore); !problem.empty())
            return unusable(problem);
    }
    if (const std::string problem = engine::EnsureDirectory(dataDir); !problem.empty())
        return unusable(problem);
    // The default data folder lies inside `out`, so --out is the option to change when it is
    // taken.
    if (const std::string problem = Hold(dataDir, simulate.dataDir ? "--data-dir" : "--out", locks);
        !problem.empty())
        return unusable(problem);

    const fs::path csvPath = simulate.out / "levels.csv", chartPath = simulate.out / "economy.png",
                   logPath = simulate.out / "posedrop.log";
    for (const fs::path& file : earlierStore) {
        std::error_code error;
        // remove() returns false both on failure and for a file already gone, but only a failure
        // sets `error`; a file that has vanished does not stop the run.
        if (!fs::remove(file, error) && error)
            return unusable(fmt::format("cannot delete {}: {}", file.string(), error.message()));
    }
    // Opened before play, so that an unwritable path is found at once and not after the last
    // level. This also empties an earlier run's rows.
    std::ofstream csv(csvPath, std::ios::binary | std::ios::trunc);
    if (!csv) return unusable("cannot write " + csvPath.string());
    csv << kHeader << '\n' << std::flush;
    std::error_code ignored;
    fs::remove(chartPath, ignored);  // no chart of an earlier run beside these rows
    fs::remove(logPath, ignored);    // the log of this run alone
    const std::string sessions =
        simulate.sessionLevels > 0
            ? fmt::format(", sessions of {} level{} {} minutes apart from {}", simulate.sessionLevels,
                          simulate.sessionLevels == 1 ? "" : "s", simulate.awayMinutes, kSimulationStartClock)
            : std::string();
    err << fmt::format("simulate: {} levels{}, seed {}, policy {}; data folder {} ({}); log {}\n",
                       simulate.levels, sessions, simulate.seed, game::PurchasePolicyName(simulate.policy),
                       dataDir.string(), simulate.dataDir ? "played from as it is" : "fresh",
                       logPath.string());

    std::vector<game::LevelRecord> records;
    // `levels` must not be negative, since the cast would turn it into an enormous size.
    records.reserve(static_cast<size_t>(simulate.levels));
    const auto start = std::chrono::steady_clock::now();
    const auto secondsSoFar = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    bool progressShown = false;
    // Runs after each level. The record is added first, so that `done` includes it, and the row is
    // flushed at once, so that an interrupted run keeps the levels it finished.
    const auto onLevel = [&](const game::LevelRecord& record) {
        records.push_back(record);
        csv << Row(record, ResidentBytes()) << std::flush;
        const int done = static_cast<int>(records.size());
        const double seconds = secondsSoFar();
        const double rate = seconds > 0.0 ? done / seconds : 0.0;
        // In place, "\r" goes back to the start of the line and the trailing spaces cover the end
        // of a longer text before it. Otherwise 25 levels give lines after 10, 20 and 25.
        if (output.progressInPlace) {
            err << fmt::format("\rsimulate: level {}/{}  {:.1f} levels/s  TotalMoney {}   ", done,
                               simulate.levels, rate, record.totalMoney)
                << std::flush;
            progressShown = true;
        } else if (done % kProgressEvery == 0 || done == simulate.levels) {
            err << fmt::format("simulate: level {}/{}, {:.1f} levels/s, TotalMoney {}\n", done,
                               simulate.levels, rate, record.totalMoney)
                << std::flush;
        }
    };

    engine::Log::SetStdoutEnabled(false);
    const int gameCode = PlaySessions(simulate, dataDir, runner, onLevel, records);
    engine::Log::SetStdoutEnabled(true);
    if (progressShown) err << '\n';
    // Closing writes out what is still buffered and sets the fail state if that goes wrong. Errors
    // of earlier writes stay set too, so the one test after it covers every row.
    csv.close();
    const bool rowsWritten = !csv.fail();
    // Taken before the chart is drawn, so the speed in the summary is that of play alone.
    const double seconds = secondsSoFar();

    // From here the code only ever moves from kDone to kIncomplete; no later step sets it back.
    int code = kDone;
    const int played = static_cast<int>(records.size());
    if (!rowsWritten) {
        err << fmt::format("simulate: the rows could not be written to {} (is the disk full?)\n",
                           csvPath.string());
        code = kIncomplete;
    }
    // A non-zero code is reported first, with the number of levels played; the second branch is
    // for a run that ended normally but too early.
    if (gameCode != 0) {
        err << fmt::format("simulate: the game ended with exit code {} after {} of {} levels\n", gameCode,
                           played, simulate.levels);
        code = kIncomplete;
    } else if (played < simulate.levels) {
        err << fmt::format(
            "simulate: the player stopped after {} of {} levels (no level ended within {:.0f} game "
            "seconds); see {}\n",
            played, simulate.levels, kMaxSecondsPerLevel, logPath.string());
        code = kIncomplete;
    }
    EconomyChart chart;
    chart.title = fmt::format("posedrop economy: {} level{}", played, played == 1 ? "" : "s");
    chart.subtitle =
        fmt::format("seed {}, purchase policy {}", simulate.seed, game::PurchasePolicyName(simulate.policy));
    if (simulate.sessionLevels > 0)
        chart.subtitle += fmt::format(", a session every {} level{}, {} minutes away", simulate.sessionLevels,
                                      simulate.sessionLevels == 1 ? "" : "s", simulate.awayMinutes);
    // Tried after a failed run as well, with the levels that were played. The title likewise
    // counts those and not the number asked for.
    const std::string chartProblem = DrawEconomyChartWith(ChartProgram(), records, chartPath, chart);
    if (!chartProblem.empty()) {
        err << "simulate: no chart: " << chartProblem << '\n';
        code = kIncomplete;
    }

    std::ostream& out = output.out;
    // Names only what was written: the rows with or without the chart, or the chart alone. When
    // both failed, no such line is printed.
    if (rowsWritten)
        out << fmt::format("wrote {} ({} level{}){}\n", csvPath.string(), played, played == 1 ? "" : "s",
                           chartProblem.empty() ? " and " + chartPath.string() : "");
    else if (chartProblem.empty())
        out << fmt::format("wrote {} ({} level{}); no rows\n", chartPath.string(), played,
                           played == 1 ? "" : "s");
    // back() must not be called on an empty list, which is what a run that finished no level
    // leaves.
    if (played > 0) {
        const game::LevelRecord& last = records.back();
        out << fmt::format(
            "{} levels in {:.1f} s ({:.1f} levels/s); TotalMoney {}, PriceLv {}, ValueLv {}, "
            "OfflineLv {}\n",
            played, seconds, seconds > 0.0 ? played / seconds : 0.0, last.totalMoney, last.priceLv,
            last.valueLv, last.offlineLv);
    }
    // Read once the game has ended. Error lines are counted and the first is quoted, but they do
    // not change the exit code.
    const LogErrors errors = ErrorLines(logPath);
    if (errors.count == 0) {
        out << "log: " << logPath.string() << " (no error lines)\n";
    } else {
        out << fmt::format("log: {} ({} error line{}; the first: {})\n", logPath.string(), errors.count,
                           errors.count == 1 ? "" : "s", errors.first);
    }
    return code;
}

}  // namespace app
