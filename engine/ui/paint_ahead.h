#pragma once
// PaintUiAhead: paints the picture of every image and renders every text of the scene's active UI now,
// so that the frame that first shows them only uploads them. A window's start runs it on the thread
// that builds the scene while the window opens (nothing else touches the scene then), which takes
// the painting off the first frame. The browser, with one thread, runs it after its first frame in
// idle time instead (app/game_app.cpp). Headless runs draw nothing and never call it.
// The pictures of what the first frame does not show after all stay painted until they are shown.
#include "engine/core/scene.h"

namespace engine {

void PaintUiAhead(Scene& scene);

}  // namespace engine
