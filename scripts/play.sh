#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
cmake --preset release -DPOSEDROP_BENCH=OFF >/dev/null
cmake --build --preset release --target posedrop
exec build/release/app/posedrop "$@"
