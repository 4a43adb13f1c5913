#!/bin/sh
# Runs a test command on a PC that sits on a wireless camera's network, in
# namespaces nobody else sees:
#   - a network namespace of its own for the command (the PC), loopback up,
#     with the PC's end of a veth pair, "pavo-pc0", at 192.168.10.100/24;
#   - a second network namespace for the camera, holding the other end,
#     "pavo-cam0", at the camera's access-point address 192.168.10.1/24, so
#     the PC reaches the camera over the link and not over its own loopback
#     (taking the camera's end down is the PC losing the camera's network);
#   - a mount namespace in which the fake network-manager tool lies over
#     /usr/bin as /usr/bin/nmcli (run-with-fake-nmcli.sh), in which the
#     camera's network namespace is kept as a file, and with a
#     /tmp/.X11-unix of its own: an X server started inside listens on an
#     abstract socket of this network namespace, so it may take a display
#     number that one outside holds, and must not take that one's socket
#     file too.
# Nothing leaves loopback or the link. The command finds, in its environment:
#   PAVO_TEST_CAMERA_NETNS    the camera's namespace, for nsenter --net=...
#                             (the camera simulator runs there)
#   PAVO_TEST_CAMERA_LINK     the camera's end of the link, in that namespace
#   PAVO_TEST_CAMERA_ADDRESS  192.168.10.1
# Exits 77 (skipped) where the namespaces or the link cannot be made.
#   run-with-camera-network.sh COMMAND [ARGS...]
here=$(cd "$(dirname "$0")" && pwd)
camera_address=192.168.10.1
pc_address=192.168.10.100

if [ "$1" != "--inside" ]; then
    for tool in unshare nsenter ip; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "run-with-camera-network: $tool is not installed" >&2
            exit 77
        fi
    done
    exec "$here/nmcli/run-with-fake-nmcli.sh" --private-net "$here/run-with-camera-network.sh" --inside "$@"
fi
shift

# Inside the PC's namespaces now (run-with-fake-nmcli.sh made them).
if [ "$PAVO_TEST_PRIVATE_NETNS" != 1 ]; then
    echo "run-with-camera-network: not in a private network namespace" >&2
    exit 1
fi
mkdir -p /tmp/.X11-unix && mount -t tmpfs -o mode=1777 pavo-x11 /tmp/.X11-unix || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/pavo-camera-net.XXXXXX") || exit 1
netns="$work/camera-netns"
: > "$netns"
if ! unshare --net="$netns" true 2>/dev/null; then
    echo "run-with-camera-network: cannot make the camera's network namespace" >&2
    rm -rf "$work"
    exit 77
fi
# The pair is made in the camera's namespace and the PC's end handed over
# to this shell's namespace.
if ! nsenter --net="$netns" sh -c '
        set -e
        ip link set lo up
        ip link add pavo-cam0 type veth peer name pavo-pc0
        ip link set pavo-pc0 netns "$1"
        ip addr add "$2/24" dev pavo-cam0
        ip link set pavo-cam0 up' sh "$$" "$camera_address" ||
   ! ip addr add "$pc_address/24" dev pavo-pc0 ||
   ! ip link set pavo-pc0 up; then
    echo "run-with-camera-network: cannot make the link to the camera" >&2
    umount "$netns" 2>/dev/null
    rm -rf "$work"
    exit 77
fi
status=0
PAVO_TEST_CAMERA_NETNS="$netns" PAVO_TEST_CAMERA_LINK=pavo-cam0 PAVO_TEST_CAMERA_ADDRESS="$camera_address" \
    "$@" || status=$?
umount "$netns" 2>/dev/null
rm -rf "$work"
exit $status
