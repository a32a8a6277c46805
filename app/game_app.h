#pragma once
// Runs posedrop with parsed options: sets up the log, the data folder and the store, builds the
// scene with the engine's services, plays the input script, and runs the window or headless host.
#include <functional>

#include "app/command_line.h"

namespace engine {
class Scene;
}

namespace app {

/// The process exit code: 0 on a normal end, 1 when the run could not start (no display, say),
/// 2 for bad input (a malformed input script), 3 when the input script named objects that were not
/// on the screen, 4 when a window run's capture could not be written, 5 when the autoplay player gave
/// up on a level it could not finish.
int RunGame(const Options& options);
/// RunGame with `beforeLoad` run on the built scene, its services and the ad network in place, just
/// before it loads: test drivers add what they need to look at (a request for an ad, say).
int RunGame(const Options& options, const std::function<void(engine::Scene&)>& beforeLoad);

}  // namespace app
