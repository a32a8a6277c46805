#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: the GCC sanitizer build (test
# preset) and the clang one (clang preset). Both stop on any warning. Then the fuzzers, under ASan and
# UBSan, 30 s each from the seeds kept in fuzz/corpus with a fixed seed (FUZZ_SECONDS changes the time;
# 0 leaves them out); a finding fails the run and names the input that found it. Last the browser's
# build and its tests in headless Chromium (tests/web).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
for preset in test clang; do
    echo "== ${preset}"
    cmake --preset "${preset}" >/dev/null
    cmake --build --preset "${preset}"
    ctest --preset "${preset}" -j "$(nproc)"
done
fuzz_seconds="${FUZZ_SECONDS:-30}"
if [ "${fuzz_seconds}" != 0 ]; then
    echo "== fuzz"
    scripts/fuzz.sh --ci "${fuzz_seconds}"
fi
echo "== web"
scripts/web.sh --build-only
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error &&
    POSEDROP_BINARY="${PWD}/../../build/test/app/posedrop" node --test --test-concurrency=1)
