/*
 * Turns script text into a time-sorted list of actions, then feeds them into the scene's Input as
 * their times come. ParseInputScript cuts the text into lines and ParseLine fills one action from
 * each; the first bad line discards the whole list. The player registers a feeder with Input, so
 * InjectDue runs at the start of each Input phase and what it injects is applied in that same
 * phase. It walks the sorted list with next_, which moves forward only, so each action is tried
 * once.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace engine {
namespace {

// The result is a view into `s`, so the script text must outlive it. Carriage returns count as
// blanks, which lets files with CRLF line ends parse. The early return matters: substr throws when
// given npos as its start.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

/// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    const size_t end = rest.find_first_of(" \t");
    const std::string_view word = rest.substr(0, end);
    // For "0.5  press 10 20" the word is "0.5" and `rest` becomes "press 10 20". After the last
    // word `rest` is empty, which callers test to refuse surplus words.
    rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
    return word;
}

std::optional<double> ParseNumber(std::string_view word) {
    double value = 0.0;
    // The engine:: qualifier is needed: unqualified lookup would stop at this one-argument
    // function. Infinity and NaN are refused; a NaN time would pass the `< 0.0` test in ParseLine
    // and break the ordering the sort relies on.
    if (engine::ParseNumber(word, value) != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: "2x" parses as 2 but stops at the x and is refused. An empty
    // word or a value too large for int comes back as an error too.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

/// Parses one non-empty line; returns the error text, or empty on success.
std::string ParseLine(std::string_view rest, InputAction& action) {
    const std::string_view timeWord = NextWord(rest);
    const std::optional<double> time = ParseNumber(timeWord);
    if (!time || *time < 0.0)
        return "expected a time in seconds (0 or more), got '" + std::string(timeWord) + "'";
    action.time = *time;
    const std::string_view verb = NextWord(rest);
    using Kind = InputAction::Kind;
    // Shared by press and move. It reads on from `rest` by reference, so "press 1 2 3" fails
    // because "3" is left over.
    auto point = [&](Kind kind) -> std::string {
        const std::string_view xs = NextWord(rest), ys = NextWord(rest);
        const auto x = ParseNumber(xs), y = ParseNumber(ys);
        if (!x || !y || !rest.empty()) return std::string(verb) + " takes two numbers: X Y";
        action.kind = kind;
        action.position = Vector2(static_cast<float>(*x), static_cast<float>(*y));
        return {};
    };
    if (verb == "press") return point(Kind::Press);
    if (verb == "move") return point(Kind::Move);
    if (verb == "release") {
        if (!rest.empty()) return "release takes nothing after it";
        action.kind = Kind::Release;
        return {};
    }
    if (verb == "touches") {
        const std::optional<int> n = ParseInt(NextWord(rest));
        if (!n || *n < 0 || !rest.empty()) return "touches takes a whole number, 0 or more";
        action.kind = Kind::Touches;
        action.count = *n;
        return {};
    }
    if (verb == "key") {
        const std::string_view name = NextWord(rest);
        if (name.empty() || !rest.empty()) return "key takes one key name, e.g. 'space'";
        const std::optional<Key> key = KeyFromName(name);
        if (!key) return "unknown key '" + std::string(name) + "'";
        action.kind = Kind::Key;
        action.key = *key;
        return {};
    }
    if (verb == "click" || verb == "press-on") {
        // The name is all that remains of the line, so it may contain spaces. A lone "@" names no
        // type and is refused here, since Resolve would look it up as an ordinary object name.
        if (rest.empty() || rest == "@") return std::string(verb) + " takes an object name or @Type";
        action.kind = verb == "click" ? Kind::Click : Kind::PressOn;
        action.name = std::string(rest);
        return {};
    }
    if (verb == "capture") {
        if (rest.empty()) return "capture takes a file name";
        action.kind = Kind::Capture;
        action.name = std::string(rest);
        return {};
    }
    if (verb.empty()) return "expected an action after the time";
    return "unknown action '" + std::string(verb) + "'";
}

}  // namespace

ParsedInputScript ParseInputScript(std::string_view text) {
    ParsedInputScript result;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // A NUL would cut a name short where the system takes it: a capture would write another file.
        if (line.find('\0') != std::string_view::npos) {
            result.error = InputScriptError{lineNumber, "the line holds a NUL byte"};
            result.actions.clear();
            return result;
        }
        // Everything from the first '#' is dropped, even inside an object or file name. With no
        // '#', find gives npos and substr keeps the whole line.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        InputAction action;
        action.line = lineNumber;
        if (std::string message = ParseLine(line, action); !message.empty()) {
            result.error = InputScriptError{lineNumber, std::move(message)};
            result.actions.clear();
            return result;
        }
        result.actions.push_back(std::move(action));
    }
    // InjectDue stops at the first action not yet due, so the list must be in time order. The
    // stable sort keeps file order for equal times, so a press and a release both at 1.0 stay in
    // sequence.
    std::stable_sort(result.actions.begin(), result.actions.end(),
                     [](const InputAction& a, const InputAction& b) { return a.time < b.time; });
    return result;
}

// The scene needs its Input before the player is built, as it is looked up for registration only
// here. The feeder holds `this`, so the player must stay alive and in place as long as the input
// may call it. With no input, next_ never advances and finished() stays false unless the list is
// empty.
InputScriptPlayer::InputScriptPlayer(Scene& scene, std::vector<InputAction> actions)
    : scene_(scene), actions_(std::move(actions)) {
    if (Input* input = Input::Find(scene))
        input->AddFeeder([this] { InjectDue(); });
    else
        Log::Error("the input script needs the scene's input; nothing will be played");
}

const GameObject* InputScriptPlayer::Resolve(const std::string& name) const {
    if (name.size() > 1 && name.front() == '@')
        return scene_.FindByComponentType(std::string_view(name).substr(1));
    return scene_.Find(name);
}

void InputScriptPlayer::InjectDue() {
    // Dereferenced unchecked because this runs from the feeder, which is added only when the input
    // was found.
    Input& input = *Input::Find(scene_);
    const double now = scene_.time().unscaledTime();
    // Injecting changes nothing in the scene, so the lines due together share their lookups: many
    // clicks on one @Type in a frame walk the scene once.
    std::unordered_map<std::string_view, const GameObject*> resolved;
    auto resolve = [&](const std::string& name) {
        // The keys view the names inside actions_, which doesn't change during the loop. A miss is
        // stored as nullptr, so a missing name is searched for once a frame too, though each
        // action using it still counts as a failure.
        const auto [it, added] = resolved.try_emplace(name, nullptr);
        if (added) it->second = Resolve(name);
        return it->second;
    };
    // Half a microsecond of slack: frame times are sums of float steps.
    while (next_ < actions_.size() && actions_[next_].time <= now + 5e-7) {
        // next_ advances before the action runs, so a failed one is not retried. After a long
        // frame several may be due at once: at time 1.0, actions for 0.5, 0.7 and 1.0 all go in
        // together, in that order.
        const InputAction& a = actions_[next_++];
        using Kind = InputAction::Kind;
        switch (a.kind) {
            case Kind::Press:
                input.InjectPointerDown(a.position);
                break;
            case Kind::Move:
                input.InjectPointerMove(a.position);
                break;
            case Kind::Release:
                input.InjectPointerUp();
                break;
            case Kind::Touches:
                input.InjectTouchCount(a.count);
                break;
            case Kind::Key:
                input.InjectKeyPress(a.key);
                break;
            case Kind::Capture:
                if (capture_) {
                    // Called during the Input phase, before this frame is drawn, so the receiver
                    // has to remember the request and write the file later.
                    capture_(a.name);
                } else {
                    ++failures_;
                    Log::Error("input script line {}: nothing draws here to capture {}", a.line, a.name);
                }
                break;
            case Kind::Click:
            case Kind::PressOn: {
                const GameObject* target = resolve(a.name);
                std::optional<Vector2> point;
                if (target) point = input.ScreenPointOf(*target);
                if (!point) {
                    ++failures_;
                    if (target)
                        Log::Error("input script line {}: '{}' is not on the screen", a.line, a.name);
                    else
                        Log::Error("input script line {}: no object '{}'", a.line, a.name);
                    // Leaves the switch, not the loop: the other due actions still play.
                    break;
                }
                input.InjectPointerDown(*point);
                // A click queues press and release in the same frame. PressOn leaves the pointer
                // down until a later release action.
                if (a.kind == Kind::Click) input.InjectPointerUp();
                break;
            }
        }
    }
}

}  // namespace engine
