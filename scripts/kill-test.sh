#!/usr/bin/env bash
# The store's kill test, long: a writer that writes the way the game does is killed with SIGKILL N
# times (default 1000) and every kill is checked (every returned write kept, no purchase half saved,
# no recovery of a damaged file). Builds the test preset first.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-1000}"
cmake --preset test >/dev/null
cmake --build --preset test --target settings_store_tests -j 3
POSEDROP_KILL_ROUNDS="${rounds}" build/test/tests/engine/store/settings_store_tests \
    --gtest_filter='SqliteStoreUnderKill.*'
