# Sourced by the scripts that build libraries from Debian's source packages (web-libraries.sh,
# bullet-archive.sh): `apt-get source` through an APT configuration of their own, with the deb-src
# entries of the suites this machine installs from, its own lists and cache, so that the machine's
# /etc/apt stays as it is. Nothing is fetched from anywhere but Debian's archive.
#
#   debian_sources WORK LOG PACKAGE[=VERSION]...
# unpacks the packages' sources into WORK/src (APT's state in WORK/apt), APT's output appended to LOG.
# Returns non-zero when they cannot be had, with the reason in $debian_sources_failure. A machine
# without Debian's archive in reach gives up in seconds, not minutes.
debian_sources() {
    local work=$1 log=$2
    shift 2
    mkdir -p "${work}/apt/lists/partial" "${work}/apt/cache/archives/partial" "${work}/apt/parts" "${work}/src"
    local codename
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME}")"
    cat >"${work}/apt/sources.list" <<SOURCES
deb-src http://deb.debian.org/debian ${codename} main
deb-src http://deb.debian.org/debian ${codename}-updates main
deb-src http://deb.debian.org/debian-security ${codename}-security main
SOURCES
    local options=(
        -o "Dir::Etc::SourceList=${work}/apt/sources.list" -o "Dir::Etc::SourceParts=${work}/apt/parts"
        -o "Dir::State::Lists=${work}/apt/lists" -o "Dir::Cache=${work}/apt/cache"
        -o APT::Sandbox::User=root -qq
        -o Acquire::http::Timeout=10 -o Acquire::https::Timeout=10 -o Acquire::Retries=0
    )
    debian_sources_failure=""
    if ! apt-get "${options[@]}" update >>"${log}" 2>&1; then
        debian_sources_failure="apt-get update failed"
        return 1
    fi
    if ! (cd "${work}/src" && apt-get "${options[@]}" source "$@" >>"${log}" 2>&1); then
        debian_sources_failure="no source package"
        return 1
    fi
}
