#!/usr/bin/env bash
# The soak: LEVELS autoplay levels (default 1000) headless in one process, through
# `posedrop simulate`, then four checks:
#   - the run finished all its levels (exit 0);
#   - the game's log holds no "error:" line;
#   - standard error holds no sanitizer report (with a sanitizer build);
#   - resident memory is flat: the mean of the last 100 levels is within 5 % of the mean of the
#     first 100 after the warm-up (the first tenth of the levels); fewer levels use smaller windows.
# It prints the time per level (machine and game seconds) and exits 1 when a check fails.
#
#   scripts/soak.sh [LEVELS]
#
# POSEDROP_BINARY picks the program (default: the test preset's sanitizer build, build/test/app/posedrop,
# when it is there, else build/release/app/posedrop); SOAK_OUT the folder for its files (default: a
# new folder under /tmp, kept); SOAK_SEED and SOAK_POLICY the seed and the purchase policy.
# The sanitizers hold some 450 MB of their own, which hides a slow growth of the game's memory; the
# release build (POSEDROP_BINARY=build/release/app/posedrop) runs at about 26 MB and shows it.
set -euo pipefail

levels="${1:-1000}"
if ! [[ "$levels" =~ ^[0-9]+$ ]] || [ "$levels" -lt 1 ]; then
    echo "usage: $0 [LEVELS]   (LEVELS a whole number of levels, 1 or more; default 1000)" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${POSEDROP_BINARY:-}"
if [ -z "$binary" ]; then
    binary="$root/build/test/app/posedrop"
    [ -x "$binary" ] || binary="$root/build/release/app/posedrop"
fi
if [ ! -x "$binary" ]; then
    echo "soak: no program at $binary: build a preset first (cmake --build --preset test)" >&2
    exit 2
fi
out="${SOAK_OUT:-$(mktemp -d /tmp/posedrop-soak-XXXXXX)}"
mkdir -p "$out"
# grep -c reads all of nm's output: an early exit would fail the pipe under pipefail.
if nm "$binary" 2>/dev/null | grep -c "__asan_init" >/dev/null; then
    build="with sanitizers"
else
    build="without sanitizers"
fi
echo "soak: $levels levels with $binary ($build) into $out"

args=(simulate --levels "$levels" --out "$out" --seed "${SOAK_SEED:-1}")
[ -n "${SOAK_POLICY:-}" ] && args+=(--autoplay-policy "$SOAK_POLICY")
start=$(date +%s.%N)
set +e
"$binary" "${args[@]}" 2> >(tee "$out/stderr.txt" >&2)
code=$?
set -e
wait
end=$(date +%s.%N)

failed=0
fail() {
    echo "soak: FAILED: $*" >&2
    failed=1
}

[ "$code" -eq 0 ] || fail "posedrop simulate exited with $code"
if [ ! -f "$out/levels.csv" ] || [ ! -f "$out/posedrop.log" ]; then
    fail "the run left no levels.csv or no posedrop.log in $out"
    exit 1
fi
errors=$(grep -c "error:" "$out/posedrop.log" || true)
if [ "$errors" -ne 0 ]; then
    fail "$errors error lines in the log, the first: $(grep -m1 "error:" "$out/posedrop.log")"
fi
if grep -Eq "ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer" \
    "$out/stderr.txt"; then
    fail "a sanitizer report on standard error: $(grep -Em1 "Sanitizer|runtime error:" "$out/stderr.txt")"
fi

rows=$(($(wc -l <"$out/levels.csv") - 1))
[ "$rows" -eq "$levels" ] || fail "levels.csv has $rows rows for $levels levels"

# Resident memory: the first window after the warm-up against the last one.
read -r first last window < <(awk -F, -v rows="$rows" '
    NR == 1 { next }
    { memory[NR - 1] = $9 }
    END {
        warm = int(rows / 10); window = int((rows - warm) / 2); if (window > 100) window = 100
        if (window < 1) { print 0, 0, 0; exit }
        for (i = warm + 1; i <= warm + window; ++i) a += memory[i]
        for (i = rows - window + 1; i <= rows; ++i) b += memory[i]
        printf "%.1f %.1f %d\n", a / window, b / window, window
    }' "$out/levels.csv")
if [ "$window" -eq 0 ]; then
    fail "too few levels to compare memory"
else
    change=$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%+.1f", (b - a) / a * 100 }')
    echo "soak: resident memory $first MB (levels after the warm-up, mean of $window) -> $last MB" \
        "(the last $window): $change %"
    awk -v c="$change" 'BEGIN { exit !(c <= 5 && c >= -5) }' || fail "resident memory moved $change %, more than 5 %"
fi

awk -F, -v wall="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" -v rows="$rows" '
    NR > 1 { game += $8 }
    END {
        if (rows < 1) exit
        printf "soak: %d levels in %.1f s: %.1f ms of machine time and %.1f game seconds a level\n",
               rows, wall, wall / rows * 1000, game / rows
    }' "$out/levels.csv"
echo "soak: the last level: $(tail -n 1 "$out/levels.csv")"
if [ "$failed" -ne 0 ]; then exit 1; fi
echo "soak: passed (no error line, no sanitizer report, memory flat)"
