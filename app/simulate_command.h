#pragma once
// `posedrop simulate`: the balance simulation. The autoplay player plays N levels headless in this
// process (fixed step, no window, no audio device, as fast as the machine goes) and each level it
// finishes becomes a row of DIR/levels.csv:
//
//     level,props_caught,money_earned,TotalMoney,PriceLv,ValueLv,OfflineLv,level_seconds,resident_mb
//
// (level_seconds in game time; resident_mb the process's resident memory when the level ended, the
// only column that differs between two runs of one seed). After the last level DIR/economy.png
// charts the money and the upgrade levels over the levels.
//
// Sessions (--session-levels K, --away-minutes M): the game is closed after every K levels and
// started again M game minutes later from the same store, as a player comes back, so the offline
// earnings and the props a start spawns take part; the first session's clock is
// kSimulationStartClock, each session's seed the run's plus the levels played before it, and the rows
// are numbered across the sessions. Without it the levels are one session.
// The store: DIR/data unless --data-dir names one. DIR/data is started afresh each run: an earlier
// simulation's store there is deleted; a folder holding anything else is refused. A --data-dir
// store is played from as it stands and keeps what the run did.
// The game's log lines go to DIR/posedrop.log only (standard output would bury the progress);
// standard error shows the progress (rewritten in place on a terminal, a line every ten levels
// otherwise) and standard output a summary at the end.
// Exit codes: 0 done; 1 the run stopped before N levels or the chart could not be drawn (the rows
// written stay); 2 the output folder or the data folder cannot be used.
#include <functional>
#include <ostream>

#include "app/command_line.h"
#include "game/autoplay/level_record.h"

namespace app {

/// Plays the game with `options`, calling `onLevel` after each level; returns the game's exit code.
using LevelRunner =
    std::function<int(const Options& options, const std::function<void(const game::LevelRecord&)>& onLevel)>;

/// Where the progress goes and how.
struct SimulateOutput {
    std::ostream& out;
    std::ostream& err;
    /// Rewrite one progress line with '\r' (a terminal) instead of printing a line every ten levels.
    bool progressInPlace = false;
};

/// The simulation with the real game.
int RunSimulateCommand(const SimulateOptions& simulate);
/// The simulation with `runner` for the game (tests give a stand-in).
int RunSimulateCommand(const SimulateOptions& simulate, const SimulateOutput& output,
                       const LevelRunner& runner);

/// The game's options for a simulation: headless, autoplay for `simulate.levels` levels, the log in
/// `simulate.out`, the data folder `dataDir`, and a time limit that ends a run whose player is stuck.
[[nodiscard]] Options SimulationGameOptions(const SimulateOptions& simulate,
                                            const std::filesystem::path& dataDir);

/// The longest a level may take in game seconds before the run is taken for stuck and ended.
constexpr double kMaxSecondsPerLevel = 900.0;

}  // namespace app
