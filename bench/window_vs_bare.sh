#!/bin/sh
# The game against the bare SDL + OpenGL ES program (bare_window), side by side, as whole processes
# under /usr/bin/time: peak memory and wall time of the README's posing script in the window (11 s of
# game time) against 11 s of bare frames, the window's first frame (--frames 1), and a headless
# --frames 1 against starting SDL's video subsystem alone. Then the first frame as each program
# counts it (--stats and bare_window: from the program's start to the frame on the screen), the
# median of RUNS runs (default 5), alternating. SDL's offscreen driver draws; set LP_NUM_THREADS to
# choose Mesa's drawing threads.
#
# The first frame is also given from the launch (launch_clock: the dynamic loader's time before each
# program's own clock starts added in front): both programs, linked against SDL2, load SDL's fifty
# libraries before their clocks start.
#
# Every run starts with new progress, as a new player; the window's program cache (programs.bin in
# the data folder) is kept from a first run, as on every start after the first, except in the lines
# marked "first start".
#
# CPUS=N runs everything as on a machine of N processors (root only): in a mount namespace of its own
# the kernel's lists of online, possible and present processors say 0-(N-1), so glibc, the C++ library
# and Mesa all count N (taskset alone leaves them counting the host's), and the processes are pinned to
# N processors (CPU_LIST, default 0-(N-1)).
#   [CPUS=N [CPU_LIST=...]] bench/window_vs_bare.sh [BUILD_DIR]    (default build/release)
set -eu
if [ -n "${CPUS:-}" ] && [ -z "${WINDOW_VS_BARE_CPUS_SET:-}" ]; then
    list=${CPU_LIST:-0-$((CPUS - 1))}
    export WINDOW_VS_BARE_CPUS_SET=1
    exec unshare -m sh -c '
        online=$(mktemp)
        echo "0-$(($1 - 1))" >"$online"
        for file in online possible present; do mount --bind "$online" /sys/devices/system/cpu/$file; done
        rm -f "$online"
        list=$2
        shift 2
        exec taskset -c "$list" sh "$@"' sh "$CPUS" "$list" "$0" "$@"
fi
build=${1:-build/release}
runs=${RUNS:-5}
game=$build/app/posedrop
bare=$build/bench/bare_window
launch=$build/bench/launch_clock
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/posing.script" <<'SCRIPT'
0.5  click @StartGame
2.0  press-on LeftHandHandle
2.2  move 380 620
2.4  move 405 699
2.6  release
5.8  click @DoneBtn
SCRIPT
export SDL_VIDEODRIVER=offscreen
fresh() {  # a new data folder; with "warm", holding the program cache of the first run
    rm -rf "$scratch/data"
    mkdir -p "$scratch/data"
    if [ "$1" = warm ] && [ -f "$scratch/programs.bin" ]; then cp "$scratch/programs.bin" "$scratch/data/"; fi
}
measure() {  # NAME warm|cold COMMAND...: one line with the wall time and the peak memory
    name=$1
    fresh "$2"
    shift 2
    /usr/bin/time -f "%e %M" -o "$scratch/time" "$@" >/dev/null 2>&1 || true
    read -r wall kb <"$scratch/time"
    printf '%-34s %7.2f s %8.1f MB\n' "$name" "$wall" "$(echo "$kb / 1024" | bc -l)"
}
median() {  # of the numbers on standard input
    sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

fresh cold
"$game" --frames 1 --data-dir "$scratch/data" >/dev/null 2>&1 || true
cp "$scratch/data/programs.bin" "$scratch/programs.bin" 2>/dev/null || echo "(no program cache was written)"

measure "posing script, window" warm "$game" --seconds 11 --input "$scratch/posing.script" --data-dir "$scratch/data"
measure "bare window, 11 s" warm "$bare" --seconds 11
measure "first frame, window" warm "$game" --frames 1 --data-dir "$scratch/data"
measure "first frame, window, first start" cold "$game" --frames 1 --data-dir "$scratch/data"
measure "first frame, bare window" warm "$bare" --frames 1
measure "headless --frames 1" warm "$game" --headless --frames 1 --data-dir "$scratch/data"
measure "SDL video subsystem alone" warm "$bare" --video-only

: >"$scratch/game" && : >"$scratch/cold" && : >"$scratch/bare" && : >"$scratch/game_launch" && : >"$scratch/bare_launch"
# The first frame as the program counts it, and from the launch: "first frame: X ms after start" on
# standard output, "launch_clock: Y ms from launch to start-up" on standard error.
first() {  # OUT_FRAME OUT_LAUNCH COMMAND...
    frame_out=$1 launch_out=$2
    shift 2
    "$launch" "$@" >"$scratch/out" 2>"$scratch/err" || true
    frame=$(awk '/^first frame:/ {print $3}' "$scratch/out")
    pre=$(awk '/^launch_clock:/ {print $2}' "$scratch/err")
    echo "$frame" >>"$frame_out"
    [ -n "$launch_out" ] && echo "$pre + $frame" | bc -l >>"$launch_out"
    return 0
}
i=0
while [ "$i" -lt "$runs" ]; do
    fresh warm
    first "$scratch/game" "$scratch/game_launch" "$game" --frames 1 --stats --data-dir "$scratch/data"
    fresh cold
    first "$scratch/cold" "" "$game" --frames 1 --stats --data-dir "$scratch/data"
    first "$scratch/bare" "$scratch/bare_launch" "$bare" --frames 1
    i=$((i + 1))
done
printf '%-34s %7.1f ms\n' "first frame on screen, window" "$(median <"$scratch/game")"
printf '%-34s %7.1f ms\n' "  the same, first start" "$(median <"$scratch/cold")"
printf '%-34s %7.1f ms\n' "first frame on screen, bare" "$(median <"$scratch/bare")"
printf '%-34s %7.1f ms\n' "from the launch, window" "$(median <"$scratch/game_launch")"
printf '%-34s %7.1f ms\n' "from the launch, bare" "$(median <"$scratch/bare_launch")"
