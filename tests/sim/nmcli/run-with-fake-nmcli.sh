#!/bin/sh
# Runs a test command in a mount namespace of its own in which the fake
# network-manager tool lies over /usr/bin as /usr/bin/nmcli; nothing of it
# is seen outside. With --private-net the command also gets a network
# namespace of its own (loopback up, PAVO_TEST_PRIVATE_NETNS=1), where the
# test may create links and addresses. Exits 77 (skipped) where no
# namespace can be made.
#   run-with-fake-nmcli.sh [--private-net] COMMAND [ARGS...]
here=$(cd "$(dirname "$0")" && pwd)
net=""
if [ "$1" = "--private-net" ]; then
    net="-n"
    shift
fi
if ! unshare -m $net --propagation private true 2>/dev/null; then
    echo "run-with-fake-nmcli: no namespaces here" >&2
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/pavo-fake-nmcli.XXXXXX") || exit 1
mkdir "$work/upper" "$work/work"
cp "$here/fake-nmcli.py" "$work/upper/nmcli"
chmod 755 "$work/upper/nmcli"
status=0
unshare -m $net --propagation private sh -c '
    work=$0; net=$1; shift
    mount -t overlay pavo-fake-nmcli -o "lowerdir=/usr/bin,upperdir=$work/upper,workdir=$work/work" /usr/bin || exit 1
    if [ -n "$net" ]; then
        ip link set lo up || exit 1
        export PAVO_TEST_PRIVATE_NETNS=1
    fi
    exec "$@"' "$work" "$net" "$@" || status=$?
rm -rf "$work"
exit $status
