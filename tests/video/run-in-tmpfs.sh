#!/bin/sh
# Runs a test command in a mount namespace of its own with a small tmpfs of
# the given size, named to it by PAVO_TEST_RECORDING_TMPFS, so a recording
# can fill a disk without touching the machine's. Exits 77 (skipped) where
# no mount namespace can be made (not root): the command would test nothing.
#   run-in-tmpfs.sh SIZE COMMAND [ARGS...]
size=$1
shift
if ! unshare -m --propagation private true 2>/dev/null; then
    echo "run-in-tmpfs: no mount namespace here" >&2
    exit 77
fi
mnt=$(mktemp -d "${TMPDIR:-/tmp}/pavo-tmpfs.XXXXXX") || exit 1
status=0
unshare -m --propagation private sh -c '
    size=$0; mnt=$1; shift
    mount -t tmpfs -o "size=$size" pavo-recordings "$mnt" || exit 1
    PAVO_TEST_RECORDING_TMPFS="$mnt" exec "$@"' "$size" "$mnt" "$@" || status=$?
rmdir "$mnt" 2>/dev/null
exit $status
