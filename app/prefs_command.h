#pragma once
// `posedrop prefs`: the developer's view of the settings store in the data folder.
//
//     posedrop prefs [--data-dir DIR] dump | get KEY | set KEY int|float|text VALUE
//
// `dump` prints `KEY TYPE VALUE` a line, sorted by key; `get` prints the value alone; `set` stores a
// value of the given type (floats print back in their shortest exact form: "0.1", "1e-38").
// Exit codes: 0 done; 1 `get` of an absent key (nothing printed); 2 a malformed command line (a bad
// value for its type, an unknown type, command or option, missing or extra words), with a message
// on `err`; 3 the store cannot be opened or the value cannot be saved.
// `dump` and `get` on a data folder without a store print nothing and create nothing. Log lines the
// store writes meanwhile (a file moved aside, say) go to `err`, so that `out` holds only the answer.
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// `args` are the words after `prefs`.
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
