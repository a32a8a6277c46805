// `posedrop simulate` with the real game: RunGame with the options of a simulation, each level the
// autoplay player finishes handed to the simulation.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "app/game_app.h"
#include "app/simulate_command.h"
#include "engine/core/scene.h"
#include "game/autoplay/auto_player.h"

namespace app {

int RunSimulateCommand(const SimulateOptions& simulate) {
    const SimulateOutput output{std::cout, std::cerr, isatty(fileno(stderr)) == 1};
    return RunSimulateCommand(
        simulate, output,
        [&](const Options& options, const std::function<void(const game::LevelRecord&)>& onLevel) {
            bool listening = false;
            const int code = RunGame(options, [&](engine::Scene& scene) {
                if (auto* player = scene.GetService<game::AutoPlayer>()) {
                    player->OnLevelFinished(onLevel);
                    listening = true;
                }
            });
            if (!listening) {
                output.err << "simulate: the game was built without its autoplay player\n";
                return 1;
            }
            return code;
        });
}

}  // namespace app
