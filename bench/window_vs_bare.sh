#!/bin/sh
# The game against the bare SDL + OpenGL ES program (bare_window), side by side, as whole processes
# under /usr/bin/time: peak memory and wall time of the README's posing script in the window (11 s of
# game time) against 11 s of bare frames, the window's first frame (--frames 1), and a headless
# --frames 1 against starting SDL's video subsystem alone. SDL's offscreen driver draws; set
# LP_NUM_THREADS to choose Mesa's drawing threads.
#   bench/window_vs_bare.sh [BUILD_DIR]    (default build/release)
set -eu
build=${1:-build/release}
game=$build/app/posedrop
bare=$build/bench/bare_window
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
measure() {  # NAME COMMAND...: one line with the wall time and the peak memory
    name=$1
    shift
    rm -rf "$scratch/data"
    /usr/bin/time -f "%e %M" -o "$scratch/time" "$@" >/dev/null 2>&1 || true
    read -r wall kb <"$scratch/time"
    printf '%-34s %7.2f s %8.1f MB\n' "$name" "$wall" "$(echo "$kb / 1024" | bc -l)"
}
measure "posing script, window" "$game" --seconds 11 --input "$scratch/posing.script" --data-dir "$scratch/data"
measure "bare window, 11 s" "$bare" --seconds 11
measure "first frame, window" "$game" --frames 1 --data-dir "$scratch/data"
measure "first frame, bare window" "$bare" --frames 1
measure "headless --frames 1" "$game" --headless --frames 1 --data-dir "$scratch/data"
measure "SDL video subsystem alone" "$bare" --video-only
