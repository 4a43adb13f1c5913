#!/usr/bin/env bash
# Sets a fresh Debian 12 machine up for the application and builds it.
#   scripts/bootstrap.sh run    install, build and start the application
#   scripts/bootstrap.sh test   install, build and run every test
set -euo pipefail

mode=${1:-run}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PAVO_BUILD_DIR:-$repo/build}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    mapfile -t packages < <(grep -v -e '^#' -e '^$' "$repo/scripts/debian-packages.txt")
    missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

build_tree() {
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" --parallel "$(nproc)"
}

case "$mode" in
run)
    install_packages
    build_tree
    exec "$build/bin/pavo-camera-manager"
    ;;
test)
    install_packages
    build_tree
    cd "$build"
    ctest --output-on-failure --parallel "$(nproc)" --timeout 300
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
