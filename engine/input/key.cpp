/*
 * Converts keys to names and back by treating Key as one run of numbers cut into ranges, so the
 * order of its enumerators and of kNamed must stay in step. KeyFromName compares against KeyName
 * for each key, then tries two aliases.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr std::array<std::string_view, 11> kNamed = {"space", "return", "escape", "tab", "backspace", "left",
                                                     "right", "up",     "down",   "",    ""};

}  // namespace

std::string KeyName(Key key) {
    const int k = static_cast<int>(key);
    // The ranges are tested in ascending order, so each test needs only its upper end.
    if (k <= static_cast<int>(Key::Z)) return std::string(1, static_cast<char>('a' + k));
    if (k <= static_cast<int>(Key::Digit9))
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(Key::Digit0)));
    if (k <= static_cast<int>(Key::Down))
        return std::string(kNamed[static_cast<size_t>(k - static_cast<int>(Key::Space))]);
    // F12 lies 11 after F1, and 11 + 1 gives "f12".
    if (k <= static_cast<int>(Key::F12)) return "f" + std::to_string(k - static_cast<int>(Key::F1) + 1);
    return "";
}

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower;
    for (const char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (KeyName(static_cast<Key>(k)) == lower) return static_cast<Key>(k);
    if (lower == "enter") return Key::Return;
    if (lower == "esc") return Key::Escape;
    return std::nullopt;
}

}  // namespace engine
