#!/bin/sh
# Runs a test command in a mount namespace of its own with a small tmpfs of
# the given size, named to it by PAVO_TEST_RECORDING_TMPFS, so a recording
# can fill a disk without touching the machine's. Where no mount namespace
# can be made (not root), the command runs without one and skips what needs
# it.
#   run-in-tmpfs.sh SIZE COMMAND [ARGS...]
size=$1
shift
mnt=$(mktemp -d "${TMPDIR:-/tmp}/pavo-tmpfs.XXXXXX") || exit 1
status=0
if unshare -m --propagation private true 2>/dev/null; then
    unshare -m --propagation private sh -c '
        size=$0; mnt=$1; shift
        mount -t tmpfs -o "size=$size" pavo-recordings "$mnt" || exit 1
        PAVO_TEST_RECORDING_TMPFS="$mnt" exec "$@"' "$size" "$mnt" "$@" || status=$?
else
    echo "run-in-tmpfs: no mount namespace here, running without a tmpfs" >&2
    "$@" || status=$?
fi
rmdir "$mnt" 2>/dev/null
exit $status
