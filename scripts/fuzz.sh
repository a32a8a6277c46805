#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build/fuzz and runs each for SECONDS (default 60), one after the other. Each one starts from the
# seeds kept in the tree (fuzz/corpus/<name>: real input scripts, the shipped level order, command
# lines, stored-value blobs), which it only reads.
#
#     scripts/fuzz.sh 600                     # ten minutes each; what they find grows build/fuzz/corpus
#     scripts/fuzz.sh 30 fuzz_command_line    # one of them
#     scripts/fuzz.sh --ci 30                 # what CI runs: a fixed seed, the tree's seeds only
#     scripts/fuzz.sh --keep 600              # and then add what adds coverage to fuzz/corpus
#
# A local run grows its own corpus, build/fuzz/corpus/<name>, kept between runs (outside the tree), and
# draws a fresh random seed unless FUZZ_SEED is set. --ci starts every run from the tree's seeds alone,
# in a scratch folder, with the seed FUZZ_SEED (default 20261225), so that a run is repeatable. --keep
# merges the local corpus into fuzz/corpus/<name> afterwards with -merge=1: only inputs that reach code
# the seeds do not are added, so the tree's seed set stays small; look at them before committing.
#
# A finding (crash, sanitizer report, timeout, memory limit) leaves its input in
# build/fuzz/findings/<name>/; the script names it, goes on with the other fuzzers and exits 1. With
# --ci libFuzzer's output goes to build/fuzz/logs/<name>.log and only its summary (or, for a finding,
# the end of its report) is shown.
set -euo pipefail
cd "$(dirname "$0")/.."

ci=0
keep=0
while [ $# -gt 0 ]; do
    case "$1" in
        --ci) ci=1; shift ;;
        --keep) keep=1; shift ;;
        -h | --help) sed -n '2,21s/^# \{0,1\}//p' "$0"; exit 0 ;;
        -*) echo "fuzz.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
        *) break ;;
    esac
done
seconds="${1:-60}"
shift || true
if ! [[ "${seconds}" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: SECONDS must be a whole number above 0, not '${seconds}'" >&2
    exit 2
fi
all=(fuzz_input_script fuzz_level_order fuzz_command_line fuzz_stored_values)
fuzzers=("$@")
[ "${#fuzzers[@]}" -eq 0 ] && fuzzers=("${all[@]}")
for fuzzer in "${fuzzers[@]}"; do
    if [[ ! " ${all[*]} " =~ " ${fuzzer} " ]]; then
        echo "fuzz.sh: no fuzzer named ${fuzzer} (there are: ${all[*]})" >&2
        exit 2
    fi
done

cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DPOSEDROP_FUZZ=ON -DPOSEDROP_WERROR=ON \
    -DPOSEDROP_TESTS=OFF -DPOSEDROP_BENCH=OFF >/dev/null
cmake --build build/fuzz -j 3 --target "${fuzzers[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ "${ci}" -eq 1 ]; then
    seed="${FUZZ_SEED:-20261225}"
    scratch="$(mktemp -d "${TMPDIR:-/tmp}/posedrop-fuzz-XXXXXX")"
    trap 'rm -rf "${scratch}"' EXIT
else
    seed="${FUZZ_SEED:-0}"  # 0: libFuzzer draws one (and prints it)
fi
top="$(pwd)"
failed=()
for fuzzer in "${fuzzers[@]}"; do
    seeds="${top}/fuzz/corpus/${fuzzer}"
    if [ "${ci}" -eq 1 ]; then
        corpus="${scratch}/${fuzzer}"
    else
        corpus="${top}/build/fuzz/corpus/${fuzzer}"
    fi
    findings="${top}/build/fuzz/findings/${fuzzer}"
    mkdir -p "${corpus}" "${findings}"
    extra=()
    # The scene fuzzer runs a few executions a second: start at full length (a byte or more per key)
    # rather than let libFuzzer grow the inputs slowly.
    [ "${fuzzer}" = fuzz_stored_values ] && extra=(-len_control=0 -max_len=512)
    echo "== ${fuzzer} for ${seconds} s (seed ${seed}, seeds in fuzz/corpus/${fuzzer})"
    before="$(mktemp)"
    status=0
    run=(./fuzz/"${fuzzer}" -max_total_time="${seconds}" -seed="${seed}" -timeout=20 -rss_limit_mb=4096
        -print_final_stats=1 -artifact_prefix="${findings}/" "${extra[@]}" "${corpus}" "${seeds}")
    if [ "${ci}" -eq 1 ]; then
        # CI keeps libFuzzer's progress lines in a log and shows the summary, or the report of a finding.
        log="${top}/build/fuzz/logs/${fuzzer}.log"
        mkdir -p "$(dirname "${log}")"
        (cd build/fuzz && "${run[@]}") >"${log}" 2>&1 || status=$?
        if [ "${status}" -ne 0 ]; then
            tail -n 80 "${log}"
        else
            grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb)' "${log}" || true
        fi
    else
        (cd build/fuzz && "${run[@]}") || status=$?
    fi
    if [ "${status}" -ne 0 ]; then
        found="$(find "${findings}" -type f -newer "${before}" | head -n 1)"
        found="${found#"${top}/"}"
        echo "fuzz.sh: ${fuzzer} found a fault (exit ${status}): the input is ${found:-not saved}" >&2
        [ -n "${found}" ] && echo "fuzz.sh: replay it with: build/fuzz/fuzz/${fuzzer} ${found}" >&2
        failed+=("${fuzzer}")
    elif [ "${keep}" -eq 1 ]; then
        echo "== adding what ${fuzzer} found to fuzz/corpus/${fuzzer}"
        (cd build/fuzz && "./fuzz/${fuzzer}" -merge=1 "${extra[@]}" "${seeds}" "${corpus}" 2>&1 |
            grep 'MERGE-OUTER: .* new files') || true
    fi
    rm -f "${before}"
done
if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzz.sh: findings in: ${failed[*]} (inputs under build/fuzz/findings/)" >&2
    exit 1
fi
echo "fuzz.sh: no finding in ${fuzzers[*]}"
