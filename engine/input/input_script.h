#pragma once
// The input script: scripted pointer and key input for headless runs, tests and demos.
// One action a line, '#' starts a comment, times in seconds since the start of the run:
//   0.5  press X Y      pointer down at screen pixels (origin bottom-left)
//   0.6  move X Y       pointer moves (held or not)
//   0.7  release
//   1.0  touches N      number of touches from now on
//   1.0  key P          a key goes down this frame (and up the next)
//   2.0  click NAME     press and release at NAME's point on the screen
//   2.0  press-on NAME  pointer down at NAME's point on the screen
//   3.0  capture FILE   this frame, as drawn, written to FILE as PNG at its end (window runs; headless
//                       nothing is drawn and the capture logs so)
// NAME is an object's name (the rest of the line), or @Type for the first object in hierarchy order
// with a component of that type; FILE is the rest of the line too. Actions run in time order (file
// order for equal times) at the first frame whose time has reached theirs, injected through the same
// path as real input. The player hands captures to whoever draws (SetCapture): the engine's input
// knows nothing of drawing.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace engine {

struct InputAction {
    enum class Kind { Press, Move, Release, Touches, Key, Click, PressOn, Capture };
    int line = 0;
    double time = 0.0;
    Kind kind = Kind::Release;
    Vector2 position{0.0f};
    int count = 0;
    Key key = Key::Space;
    std::string name;  // the object of Click and PressOn, the file of Capture
};

struct InputScriptError {
    int line;
    std::string message;
};

struct ParsedInputScript {
    std::vector<InputAction> actions;       // sorted by time
    std::optional<InputScriptError> error;  // the first malformed line, if any
};

[[nodiscard]] ParsedInputScript ParseInputScript(std::string_view text);

/// Plays a parsed script into the scene's Input; a name that cannot be found on the screen when its
/// action is due is logged with its line number and counted in failures(). A capture goes to the
/// function given to SetCapture; with none, it is logged as not taken and counted in failures().
class InputScriptPlayer : public SceneService {
public:
    using CaptureFunction = std::function<void(const std::filesystem::path&)>;

    InputScriptPlayer(Scene& scene, std::vector<InputAction> actions);
    /// Who takes the script's captures (the renderer, at the end of the frame they are due in).
    void SetCapture(CaptureFunction capture) { capture_ = std::move(capture); }
    [[nodiscard]] bool finished() const { return next_ >= actions_.size(); }
    [[nodiscard]] int failures() const { return failures_; }

private:
    void InjectDue();
    [[nodiscard]] const GameObject* Resolve(const std::string& name) const;

    Scene& scene_;
    std::vector<InputAction> actions_;
    CaptureFunction capture_;
    size_t next_ = 0;
    int failures_ = 0;
};

}  // namespace engine
