#!/usr/bin/env bash
# Installs the Debian packages that building and running posedrop need; packages already there are
# skipped, so a machine that has them all touches nothing. Usage: install-deps.sh play|test|web
set -euo pipefail

build_packages=(
    cmake ninja-build pkg-config g++
    libfmt-dev libglm-dev libsqlite3-dev libcli11-dev libpugixml-dev
    uuid-dev libsdl2-dev libgles-dev libstb-dev libbullet-dev
    libegl1 libegl-mesa0 libgles2 libgl1-mesa-dri
    # apt-get source unpacks Bullet's source package with it (scripts/bullet-archive.sh).
    dpkg-dev
    # PLplot's header and library (loaded when a simulation draws its chart) and its PNG device.
    libplplot-dev plplot-driver-cairo
)
test_packages=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth)
# The browser build (scripts/web.sh): emscripten, the source packages' tools, and for its tests node,
# npm and chromium.
web_packages=(emscripten dpkg-dev tcl cmake ninja-build libglm-dev libfmt-dev libcli11-dev libstb-dev
    libsdl2-dev libbullet-dev libsqlite3-dev libpugixml-dev python3)
web_test_packages=(nodejs chromium)

case "${1:-}" in
    play) wanted=("${build_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}") ;;
    web) wanted=("${web_packages[@]}") ;;
    *) echo "usage: $0 play|test|web" >&2; exit 2 ;;
esac

# npm comes with some builds of node (NodeSource's) and as a package of its own with Debian's.
if [ "${1:-}" = test ] && ! command -v npm >/dev/null; then wanted+=(npm); fi

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
