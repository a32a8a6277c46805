#!/bin/bash
# Starts the game's window many times on two cores and counts the starts that hang: a run that has
# not ended within TIMEOUT seconds is killed and counted. Each run plays the README's posing script
# for GAME_SECONDS of game time under one Xvfb server, with Mesa drawing on one thread
# (LP_NUM_THREADS=1), pinned to cores 0 and 1 with PARALLEL runs at a time, so that the threads of a
# start (the window's, the scene build's, the sound device's) meet in every order. Slow (minutes),
# so CI does not run it.
#   scripts/window-starts.sh [BUILD_DIR]     (default build/release)
#   STARTS=300 PARALLEL=4 GAME_SECONDS=1 TIMEOUT=60 scripts/window-starts.sh
#   GAME=path/to/posedrop scripts/window-starts.sh    (another build's game, its resources beside it)
# Prints one line a hang (its log kept in the scratch folder, which is then kept), then
#   starts 300, hung 0, failed 0
# and exits 1 when a start hung.
set -u
build=${1:-build/release}
starts=${STARTS:-300}
parallel=${PARALLEL:-4}
game_seconds=${GAME_SECONDS:-1}
limit=${TIMEOUT:-60}
game=${GAME:-$build/app/posedrop}
[ -x "$game" ] || { echo "no game at $game" >&2; exit 2; }
game=$(realpath "$game")
scratch=$(mktemp -d)
cat >"$scratch/posing.script" <<'SCRIPT'
0.5  click @StartGame
2.0  press-on LeftHandHandle
2.2  move 380 620
2.4  move 405 699
2.6  release
5.8  click @DoneBtn
SCRIPT

# One X server for every run; the display number is the first free one from 90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display" LP_NUM_THREADS=1

start() {  # N: one run; writes its outcome (its exit status, 124 when it was killed) to N.status
    local n=$1 status
    mkdir -p "$scratch/$n"
    timeout -s KILL "$limit" taskset -c 0,1 "$game" --seconds "$game_seconds" --input "$scratch/posing.script" \
        --data-dir "$scratch/$n/data" >"$scratch/$n/out" 2>&1
    status=$?
    [ "$status" -eq 137 ] && status=124  # killed by the timeout
    echo "$status" >"$scratch/$n/status"
    [ "$status" -eq 0 ] && rm -rf "$scratch/$n"
    return 0
}

n=0
while [ "$n" -lt "$starts" ]; do
    for _ in $(seq "$parallel"); do
        [ "$n" -ge "$starts" ] && break
        n=$((n + 1))
        start "$n" &
    done
    wait $(jobs -p | grep -v "^$xvfb\$")
done

hung=0 failed=0
for status in "$scratch"/*/status; do
    [ -e "$status" ] || continue
    case $(cat "$status") in
        124) hung=$((hung + 1)); echo "hung: $(dirname "$status")" ;;
        0) ;;
        *) failed=$((failed + 1)); echo "failed ($(cat "$status")): $(dirname "$status")" ;;
    esac
done
echo "starts $starts, hung $hung, failed $failed"
if [ "$hung" -eq 0 ] && [ "$failed" -eq 0 ]; then rm -rf "$scratch"; else echo "logs kept in $scratch"; fi
[ "$hung" -eq 0 ]
