#!/bin/sh
# Runs a test command in a mount namespace of its own in which the fake
# network-manager tool lies over /usr/bin as /usr/bin/nmcli; nothing of it
# is seen outside. With --private-net the command also gets a network
# namespace of its own (loopback up, PAVO_TEST_PRIVATE_NETNS=1), where the
# test may create links and addresses. With --without-nmcli there is no
# nmcli at all in the namespace, also where one is installed. Exits 77
# (skipped) where no namespace can be made.
#   run-with-fake-nmcli.sh [--private-net] [--without-nmcli] COMMAND [ARGS...]
here=$(cd "$(dirname "$0")" && pwd)
net=""
without=""
while :; do
    case "$1" in
        --private-net) net="-n"; shift ;;
        --without-nmcli) without=1; shift ;;
        *) break ;;
    esac
done
if ! unshare -m $net --propagation private true 2>/dev/null; then
    echo "run-with-fake-nmcli: no namespaces here" >&2
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/pavo-fake-nmcli.XXXXXX") || exit 1
mkdir "$work/upper" "$work/work"
if [ -n "$without" ]; then
    mkdir "$work/bin-upper" "$work/bin-work"
    # An overlay whiteout: the tool is gone from the merged folder.
    if ! mknod "$work/upper/nmcli" c 0 0 || ! mknod "$work/bin-upper/nmcli" c 0 0; then
        echo "run-with-fake-nmcli: cannot hide nmcli here" >&2
        rm -rf "$work"
        exit 77
    fi
else
    cp "$here/fake-nmcli.py" "$work/upper/nmcli"
    chmod 755 "$work/upper/nmcli"
fi
status=0
unshare -m $net --propagation private sh -c '
    work=$0; net=$1; without=$2; shift 2
    mount -t overlay pavo-fake-nmcli -o "lowerdir=/usr/bin,upperdir=$work/upper,workdir=$work/work" /usr/bin || exit 1
    # Where /bin is a folder of its own, an nmcli there goes too.
    if [ -n "$without" ] && [ ! -L /bin ] && [ -e /bin/nmcli ]; then
        mount -t overlay pavo-no-nmcli -o "lowerdir=/bin,upperdir=$work/bin-upper,workdir=$work/bin-work" /bin || exit 1
    fi
    if [ -n "$net" ]; then
        ip link set lo up || exit 1
        export PAVO_TEST_PRIVATE_NETNS=1
    fi
    exec "$@"' "$work" "$net" "$without" "$@" || status=$?
rm -rf "$work"
exit $status
