#!/usr/bin/env bash
# Sets a fresh Debian 12 machine up for the application and builds it.
#   scripts/bootstrap.sh run    install, build and start the application
#   scripts/bootstrap.sh test   install, build and run every test
#   scripts/bootstrap.sh sanitize  install, build the tests again with
#                                  AddressSanitizer and UndefinedBehaviorSanitizer
#                                  in build-sanitize/ and run them there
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

# build_tree DIR [CMAKE ARGS...]
build_tree() {
    dir=$1
    shift
    cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}

case "$mode" in
run)
    install_packages
    build_tree "$build"
    exec "$build/bin/pavo-camera-manager"
    ;;
test)
    install_packages
    build_tree "$build"
    cd "$build"
    ctest --output-on-failure --parallel "$(nproc)" --timeout 300
    ;;
sanitize)
    install_packages
    # Every report ends its test with a failure. Leaks are not looked for:
    # GStreamer and Qt keep caches for the life of the process. GLib's slice
    # allocator is bypassed so that a GStreamer object used after its last
    # unref is seen as freed memory. The end-to-end cases are left out: their
    # wired cases load the test camera plug-in into GStreamer's plug-in
    # scanner, a process without the sanitizers' runtime.
    flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    build_tree "$build-sanitize" -DPAVO_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" -DCMAKE_MODULE_LINKER_FLAGS="$flags"
    cd "$build-sanitize"
    ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        G_SLICE=always-malloc ctest --output-on-failure --parallel "$(nproc)" --timeout 300 --label-exclude e2e
    ;;
*)
    echo "usage: $0 run|test|sanitize" >&2
    exit 2
    ;;
esac
