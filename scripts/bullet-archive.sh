#!/usr/bin/env bash
# Builds Bullet into one static archive for the desktop game, from Debian's source package of the
# version the installed libbullet-dev has, and prints the archive's path. Linked in, Bullet costs no
# shared libraries to map at each start and none of the ~3 000 symbol look-ups the dynamic loader
# makes for its three libraries (most of them Bullet's calls to itself).
#
# The archive is kept in a cache keyed by that version, the compiler's and the flags
# (${POSEDROP_DESKTOP_CACHE:-${XDG_CACHE_HOME:-~/.cache}/posedrop-desktop}/<key>), so it is built once a
# machine. The sources come through `apt-get source` with an APT configuration of our own, as
# scripts/web-libraries.sh fetches them: the machine's /etc/apt stays as it is. Nothing is downloaded
# from anywhere else. Exits non-zero (and CMake then links Debian's shared libraries) when the sources
# cannot be had.
#   scripts/bullet-archive.sh [CXX]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/debian-sources.sh"

cxx="${1:-c++}"
source="$(dpkg-query -W -f='${source:Package}=${source:Version}' libbullet-dev)"
compiler="$("${cxx}" -dumpfullversion 2>/dev/null || "${cxx}" -dumpversion)"
# Debian's own build of the single-precision libraries: RelWithDebInfo (-O2, NDEBUG) with Bullet's
# default options. No -ffast-math and no FMA: the bodies step bit for bit as with the shared libraries.
flags=(-O2 -DNDEBUG -fPIC -ffunction-sections -DUSE_GRAPHICAL_BENCHMARK -w)
key="$(printf '%s_' "${source}" "$(basename "${cxx}")-${compiler}" | tr '=+:~' '-___' | sed 's/_$//')"
key="${key}_$(printf '%s ' "${flags[@]}" | md5sum | cut -c1-8)"
root="${POSEDROP_DESKTOP_CACHE:-${XDG_CACHE_HOME:-${HOME}/.cache}/posedrop-desktop}"
prefix="${root}/${key}"
if [ -f "${prefix}/done" ]; then
    echo "${prefix}/libbullet.a"
    exit 0
fi

work="${root}/work-${key}-$$"
trap 'rm -rf "${work}"' EXIT
mkdir -p "${work}"
log="${work}/build.log"
echo "building Bullet's archive into ${prefix}" >&2

fail() {  # the work folder goes on exit: its log is kept beside the cache
    cp "${log}" "${root}/last-failure.log" 2>/dev/null || true
    echo "cannot build Bullet's archive: $1 (log: ${root}/last-failure.log)" >&2
    exit 1
}
debian_sources "${work}" "${log}" "${source}" || fail "${debian_sources_failure}"
bullet="$(find "${work}/src" -maxdepth 1 -type d -name 'bullet-*' | head -n 1)"
[ -n "${bullet}" ] || fail "the source package has no bullet folder"

# Its three unity files: LinearMath, collision and dynamics, as Debian's three libraries hold them.
pids=()
for unit in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
    "${cxx}" "${flags[@]}" -I"${bullet}/src" -c "${bullet}/src/${unit}.cpp" -o "${work}/${unit}.o" \
        >>"${log}" 2>&1 &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "${pid}" || fail "a unity file does not compile"; done
# Made whole in the work folder, then moved into place: two builds configured at once each make their
# own, and the cache never holds half an archive.
mkdir -p "${work}/out" "${root}"
ar rcs "${work}/out/libbullet.a" "${work}"/bt*.o
echo "${source}" >"${work}/out/version"
touch "${work}/out/done"
mv -T "${work}/out" "${prefix}" 2>/dev/null || [ -f "${prefix}/done" ] || fail "cannot fill ${prefix}"
echo "${prefix}/libbullet.a"
