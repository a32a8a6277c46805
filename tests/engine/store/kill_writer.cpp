// The writer of the kill test: opens the SQLite store at argv[1], which holds the state after the
// step in argv[2], and makes the following steps for ever, telling the test after each one that has
// returned (its number, 8 bytes, on file descriptor argv[3]). The test kills it at a moment of its
// choosing.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/store/sqlite_settings_store.h"
#include "tests/engine/store/kill_writer_model.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const int64_t done = std::stoll(argv[2]);
    const int report = std::atoi(argv[3]);
    auto store = engine::SqliteSettingsStore::Open(argv[1]);
    if (!store) return 1;
    storetest::KillModelState state = storetest::StateAfter(done);
    for (int64_t step = done + 1;; ++step) {
        state = storetest::Advance(state, step);
        storetest::WriteStep(*store, step, state);
        if (store->HasUnsavedValues()) return 1;
        if (write(report, &step, sizeof(step)) != static_cast<ssize_t>(sizeof(step))) return 1;
    }
}
