// `posedrop simulate` with the real game: the autoplay player is wired in by the run that adds it.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "app/game_app.h"
#include "app/simulate_command.h"

namespace app {

int RunSimulateCommand(const SimulateOptions& simulate) {
    return RunSimulateCommand(simulate, {std::cout, std::cerr, isatty(fileno(stderr)) == 1},
                              [](const Options& options, const auto&) { return RunGame(options); });
}

}  // namespace app
