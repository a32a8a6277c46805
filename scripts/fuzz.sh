#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build/fuzz and runs each for SECONDS (default 60), one after the other, each with its own corpus
# in build/fuzz/corpus/<name> (kept between runs). Stops at the first finding: the input that found
# it is left as build/fuzz/crash-* and the fuzzer's report says what went wrong.
#
#     scripts/fuzz.sh 600                 # ten minutes each
#     scripts/fuzz.sh 30 fuzz_command_line  # one of them
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
fuzzers=("$@")
if [ "${#fuzzers[@]}" -eq 0 ]; then
    fuzzers=(fuzz_input_script fuzz_level_order fuzz_command_line fuzz_stored_values)
fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DPOSEDROP_FUZZ=ON -DPOSEDROP_WERROR=ON \
    -DPOSEDROP_TESTS=OFF -DPOSEDROP_BENCH=OFF >/dev/null
cmake --build build/fuzz -j 3 --target "${fuzzers[@]}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for fuzzer in "${fuzzers[@]}"; do
    corpus="build/fuzz/corpus/${fuzzer}"
    mkdir -p "${corpus}"
    extra=()
    # The scene fuzzer runs a few executions a second: start at full length (a byte or more per key)
    # rather than let libFuzzer grow the inputs slowly.
    [ "${fuzzer}" = fuzz_stored_values ] && extra=(-len_control=0 -max_len=512)
    echo "== ${fuzzer} for ${seconds} s"
    (cd build/fuzz && "./fuzz/${fuzzer}" -max_total_time="${seconds}" -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 "${extra[@]}" "corpus/${fuzzer}")
done
