#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: the GCC sanitizer build (test
# preset) and the clang one (clang preset). Both stop on any warning.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
for preset in test clang; do
    echo "== ${preset}"
    cmake --preset "${preset}" >/dev/null
    cmake --build --preset "${preset}"
    ctest --preset "${preset}" -j "$(nproc)"
done
