// Fuzzes the input-script parser with arbitrary text: it must never crash, and what it accepts is
// sorted by time, each at a finite moment,, while what it refuses names a line that exists.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ParsedInputScript parsed = engine::ParseInputScript(text);
    if (parsed.error) {
        const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (parsed.error->line < 1 || parsed.error->line > lines) std::abort();
        if (parsed.error->message.empty()) std::abort();
    }
    for (const engine::InputAction& action : parsed.actions) {
        // A time that is not a finite moment of the run is an action that never fires.
        if (!std::isfinite(action.time) || action.time < 0.0) std::abort();
    }
    if (!std::is_sorted(parsed.actions.begin(), parsed.actions.end(),
                        [](const auto& a, const auto& b) { return a.time < b.time; })) {
        std::abort();
    }
    return 0;
}
