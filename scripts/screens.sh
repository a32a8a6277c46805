#!/usr/bin/env bash
# Regenerates the pictures of docs/screens.md: every stage of a level, the offline panel and the
# character's looks, captured in the game's window at 540 x 1200 and written to docs/screens/*.png.
#   scripts/screens.sh [FOLDER]   builds the optimised game when needed, then captures into FOLDER
#                                 (docs/screens by default; another folder keeps a before-and-after)
#   POSEDROP_BINARY=path scripts/screens.sh   captures with that build of the game
# The window draws through SDL's offscreen driver (Mesa's software OpenGL ES), so no display is
# needed. Every run starts from an empty data folder with a fixed clock, seed and time step, and the
# captures are taken by the input scripts' `capture` lines: the same frames each time.
set -euo pipefail
# Both may be given relative to where the script is called from.
out=${1:-}
if [ -n "$out" ]; then
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
fi
binary=${POSEDROP_BINARY:-}
if [ -n "$binary" ]; then binary=$(realpath "$binary"); fi
cd "$(dirname "$0")/.."
root=$(pwd)
out=${out:-"$root/docs/screens"}
mkdir -p "$out"

if [ -z "$binary" ]; then
    scripts/install-deps.sh play
    cmake --preset release >/dev/null
    cmake --build --preset release --target posedrop -j "${JOBS:-3}"
    binary="$root/build/release/app/posedrop"
fi
[ -x "$binary" ] || { echo "screens.sh: no game at $binary" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$out"/[0-9][0-9]-*.png

# One window run: NAME, then the script on standard input, then extra game options. The data folder
# $work/NAME is made fresh unless the caller has prepared it with `prefs` first.
run() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    sed "s|@OUT@|$out|g" >"$work/$name.script"
    if ! SDL_VIDEODRIVER=offscreen "$binary" --data-dir "$work/$name" --screen 540x1200 --seed 1 \
        --dt 0.0166667 --clock "2026-06-01 12:00:00" --ad-latency 0.2 --input "$work/$name.script" "$@" \
        >"$work/$name.log" 2>&1; then
        echo "screens.sh: the $name run failed; its log:" >&2
        cat "$work/$name.log" >&2
        exit 1
    fi
}
prefs() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    "$binary" prefs --data-dir "$work/$name" set "$@" >/dev/null
}

# A whole level from a first start: the ride is captured once the steer hint shows, then the joystick
# is pressed where its touch area is and held to the right (the car goes right), and the drop is
# clicked once its button shows.
run level --seconds 34.5 <<'EOF'
0.45 capture @OUT@/01-start.png
0.5  click @StartGame
1.9  capture @OUT@/02-posing.png
2.0  press-on LeftHandHandle
2.2  move 380 620
2.4  move 405 699
2.6  release
3.0  capture @OUT@/03-posed-limb.png
5.6  capture @OUT@/04-done.png
5.8  click @DoneBtn
9.2  capture @OUT@/05-droop.png
11.4 capture @OUT@/06-riding.png
11.5 press-on OnScreenJoystick
11.6 move 400 197
13.0 release
13.5 click DropBtn
14.8 capture @OUT@/07-drop.png
15.5 capture @OUT@/08-catch.png
21.0 capture @OUT@/09-unload.png
22.5 capture @OUT@/10-coins.png
23.6 capture @OUT@/11-settlement.png
25.5 capture @OUT@/12-ad.png
34.0 capture @OUT@/13-upgrade-panel.png
EOF

# The offline panel: a second start of the game, three hours after the time last saved.
prefs offline IsFirstTimeRun int 1
prefs offline TheLastRunTime text "06/01/2026 09:00:00"
run offline --seconds 2 <<'EOF'
1.5 capture @OUT@/14-offline-panel.png
EOF

# The character's looks at price level 5 and 20, in the posing view where it is closest.
for look in "15 5" "16 20"; do
    read -r number price <<<"$look"
    prefs "look$price" PriceLv int "$price"
    run "look$price" --seconds 2.5 <<EOF
0.5 click @StartGame
2.2 capture @OUT@/$number-look-price-$price.png
EOF
done

expected=(01-start 02-posing 03-posed-limb 04-done 05-droop 06-riding 07-drop 08-catch 09-unload 10-coins
    11-settlement 12-ad 13-upgrade-panel 14-offline-panel 15-look-price-5 16-look-price-20)
for name in "${expected[@]}"; do
    [ -s "$out/$name.png" ] || { echo "screens.sh: $name.png was not written" >&2; exit 1; }
done
echo "screens.sh: ${#expected[@]} pictures in $out"
