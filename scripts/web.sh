#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL2, with Debian's emscripten) into
# build/web/dist/ and serves it on 127.0.0.1: open the URL it prints. `--build-only` leaves the folder
# for any static host; `--port N` serves on another port (8080 by default). The libraries are built
# once into a cache (scripts/web-libraries.sh); a build after that takes the game's sources only.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
port=8080
while [ $# -gt 0 ]; do
    case "$1" in
        --build-only) build_only=true ;;
        --port) port="$2"; shift ;;
        *) echo "usage: $0 [--build-only] [--port N]" >&2; exit 2 ;;
    esac
    shift
done
scripts/install-deps.sh web
# Debian's em++ finds its JavaScript tools (acorn, terser) only through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
libraries="$(scripts/web-libraries.sh)"
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOSEDROP_TESTS=OFF -DPOSEDROP_BENCH=OFF \
    -DPOSEDROP_WEB_LIBRARIES="${libraries}" >/dev/null
cmake --build build/web -j "${WEB_JOBS:-4}"
echo "build/web/dist: $(du -sh build/web/dist | cut -f1)"
if "${build_only}"; then exit 0; fi
bind="${WEB_BIND:-127.0.0.1}"  # WEB_BIND=0.0.0.0: a phone on the same network opens http://<this machine>:PORT/
echo "serving http://${bind}:${port}/"
exec python3 -m http.server "${port}" --bind "${bind}" --directory build/web/dist
