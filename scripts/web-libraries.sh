#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, Bullet, SQLite, pugixml) with emscripten, from
# Debian's source packages of the versions this machine's -dev packages have, and prints the folder
# that holds them. The build is kept in a cache keyed by those versions and emscripten's
# (${POSEDROP_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/posedrop-web}/<versions>), so it runs once a
# machine: later calls, and later clones, only print the folder.
#
# The sources come through `apt-get source` with an APT configuration of our own (debian-sources.sh):
# the machine's /etc/apt stays as it is. Nothing is downloaded from anywhere else.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/debian-sources.sh"

source_version() {  # the source package and version behind an installed binary package
    dpkg-query -W -f='${source:Package}=${source:Version}' "$1"
}
sources=(
    "$(source_version libsdl2-dev)"
    "$(source_version libbullet-dev)"
    "$(source_version libsqlite3-dev)"
    "$(source_version libpugixml-dev)"
)
emscripten="emscripten=$(dpkg-query -W -f='${Version}' emscripten)"
# Raised when the way the libraries are built changes, so that a cache of the old way is not taken.
recipe="recipe=2"
key="$(printf '%s_' "${sources[@]}" "${emscripten}" "${recipe}" | tr '=+:~' '-___' | sed 's/_$//')"
root="${POSEDROP_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME}/.cache}/posedrop-web}"
prefix="${root}/${key}"
if [ -f "${prefix}/done" ]; then
    echo "${prefix}"
    exit 0
fi

# Debian's em++ finds its JavaScript tools (acorn, terser) only through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${WEB_JOBS:-4}"
work="${root}/work-${key}"
rm -rf "${work}" "${prefix}"
mkdir -p "${work}" "${prefix}/lib" "${prefix}/include"
log="${work}/build.log"
echo "building the browser's libraries into ${prefix} (log: ${log})" >&2

debian_sources "${work}" "${log}" "${sources[@]}"
src() { find "${work}/src" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

# SDL2 with its own CMake build, static, nothing but what the browser has.
sdl="$(src libsdl2)"
emcmake cmake -S "${sdl}" -B "${work}/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="${prefix}" >>"${log}" 2>&1
cmake --build "${work}/sdl-build" -j "${jobs}" --target install >>"${log}" 2>&1

# Bullet: its three unity files, single precision like Debian's build.
bullet="$(src bullet)"
mkdir -p "${work}/bullet" "${prefix}/include/bullet"
for unit in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
    em++ -O2 -fno-strict-aliasing -I"${bullet}/src" -c "${bullet}/src/${unit}.cpp" \
        -o "${work}/bullet/${unit}.o" >>"${log}" 2>&1 &
done
wait
emar rcs "${prefix}/lib/libbullet.a" "${work}"/bullet/*.o
(cd "${bullet}/src" && find . -name '*.h' -exec cp --parents {} "${prefix}/include/bullet/" \;)

# SQLite: the amalgamation its configure makes. One thread, no extensions to load, and without the
# parts SQLite's documentation lists as safe to leave out (memory statistics, deprecated and shared-
# cache interfaces, progress callbacks, declared column types, double-quoted strings as literals).
# Built for size: the browser compiles each function when it is first called, and the store's open
# before the first frame calls much of SQLite once (its parser above all); at -Oz that code is a
# third smaller and the first frame ~10 ms sooner, while the game's few writes a second do not feel
# the slower code.
sqlite="$(src sqlite3)"
(cd "${sqlite}" && ./configure >>"${log}" 2>&1 && make sqlite3.c >>"${log}" 2>&1)
emcc -Oz -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=0 \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE \
    -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_DECLTYPE -DSQLITE_DQS=0 -DSQLITE_MAX_EXPR_DEPTH=0 \
    -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -c "${sqlite}/sqlite3.c" -o "${work}/sqlite3.o" >>"${log}" 2>&1
emar rcs "${prefix}/lib/libsqlite3.a" "${work}/sqlite3.o"
cp "${sqlite}/sqlite3.h" "${prefix}/include/"

# pugixml: one file.
pugixml="$(src pugixml)"
em++ -O2 -c "${pugixml}/src/pugixml.cpp" -o "${work}/pugixml.o" >>"${log}" 2>&1
emar rcs "${prefix}/lib/libpugixml.a" "${work}/pugixml.o"
cp "${pugixml}/src/pugixml.hpp" "${pugixml}/src/pugiconfig.hpp" "${prefix}/include/"

printf '%s\n' "${sources[@]}" "${emscripten}" >"${prefix}/versions"
touch "${prefix}/done"
rm -rf "${work}"
echo "${prefix}"
