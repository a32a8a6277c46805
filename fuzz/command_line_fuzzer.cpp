// Fuzzes the command line: the input, split at its zero bytes, is the list of arguments after the
// program's name. Parsing must never crash; a run it accepts has usable numbers, and a refusal says why.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"posedrop"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    if (words.size() > 64) return -1;  // longer lists find nothing new and slow the search down
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);

    const app::ParsedCommandLine parsed = app::ParseCommandLine(static_cast<int>(words.size()), argv.data());
    if (parsed.kind == app::ParsedCommandLine::Kind::Exit) {
        if (parsed.exitCode != 0 && parsed.exitCode != 2) std::abort();
        if (parsed.exitCode == 2 && parsed.message.empty()) std::abort();
        return 0;
    }
    if (parsed.kind != app::ParsedCommandLine::Kind::Run) return 0;
    const app::Options& o = parsed.options;
    // A run with a number that is not finite (or not positive where it must be) never ends.
    if (o.dt && !(std::isfinite(*o.dt) && *o.dt > 0.0f)) std::abort();
    if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds >= 0.0)) std::abort();
    if (o.frames && *o.frames < 0) std::abort();
    if (!(std::isfinite(o.adLatency) && o.adLatency >= 0.0f)) std::abort();
    if (o.screenWidth <= 0 || o.screenHeight <= 0) std::abort();
    return 0;
}
