#!/bin/sh
# Runs a test command where the camera's fixed paths are fakes of the test's
# own, in mount and network namespaces nobody else sees:
#   - the camera's access-point address 192.168.10.1 on loopback (the test's
#     HTTP peer listens on it, port 80);
#   - /sys: a fixture tree with one USB serial adapter, ttyACM0;
#   - /dev: an overlay holding an empty /dev/ttyACM0 onto which the test
#     binds its pseudo-terminal;
#   - /usr/bin: an overlay with a fake pkexec (runs the given script as this
#     root, or exits as $PAVO_FAKE_PKEXEC_LOG/mode says) and a fake udevadm;
#   - /etc: an overlay, so the real install script writes only there.
# PAVO_TEST_CAMERA_NAMESPACE=1 tells the test it is inside. Exits 77
# (skipped) where no namespace can be made.
#   run-in-camera-namespace.sh COMMAND [ARGS...]
here=$(cd "$(dirname "$0")" && pwd)
if ! unshare -m -n --propagation private true 2>/dev/null; then
    echo "run-in-camera-namespace: no namespaces here" >&2
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/pavo-camera-ns.XXXXXX") || exit 1
mkdir -p "$work/bin-upper" "$work/bin-work" "$work/dev-upper" "$work/dev-work" "$work/etc-upper" "$work/etc-work" \
    "$work/pts" "$work/pkexec-log"
cp "$here/namespace-pkexec.sh" "$work/bin-upper/pkexec"
printf '#!/bin/sh\necho "udevadm $*" >> "${PAVO_FAKE_PKEXEC_LOG:-/dev/null}/udevadm"\nexit 0\n' > "$work/bin-upper/udevadm"
chmod 755 "$work/bin-upper/pkexec" "$work/bin-upper/udevadm"
: > "$work/dev-upper/ttyACM0"
status=0
PAVO_FAKE_PKEXEC_LOG="$work/pkexec-log" unshare -m -n --propagation private sh -c '
    set -e
    work=$0
    ip link set lo up
    ip addr add 192.168.10.1/32 dev lo
    # A USB serial adapter as sysfs shows one.
    mount -t tmpfs pavo-sys /sys
    usb=/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1
    tty=$usb/1-1:1.0/tty/ttyACM0
    mkdir -p "$tty" /sys/class/tty /sys/bus/usb/drivers/cdc_acm /sys/bus/usb-serial
    printf "MAJOR=166\nMINOR=0\nDEVNAME=ttyACM0\n" > "$tty/uevent"
    printf "DEVTYPE=usb_interface\nDRIVER=cdc_acm\n" > "$usb/1-1:1.0/uevent"
    printf "DEVTYPE=usb_device\nDRIVER=usb\nPRODUCT=1209/1/100\n" > "$usb/uevent"
    printf "1209\n" > "$usb/idVendor"
    printf "0001\n" > "$usb/idProduct"
    printf "KRT310A0001\n" > "$usb/serial"
    printf "PAVO\n" > "$usb/manufacturer"
    printf "KRT310 settings\n" > "$usb/product"
    mkdir -p /sys/bus/usb/devices
    ln -s ../../../../../../bus/usb/drivers/cdc_acm "$usb/1-1:1.0/driver"
    ln -s ../../../../../../bus/usb "$usb/1-1:1.0/subsystem"
    ln -s ../../../../../bus/usb "$usb/subsystem"
    ln -s ../../../../../../../../class/tty "$tty/subsystem"
    ln -s ../.. "$tty/device"
    ln -s "../../devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/tty/ttyACM0" /sys/class/tty/ttyACM0
    # /dev with a place for the settings port; the pty mount comes back.
    mount --bind /dev/pts "$work/pts"
    mount -t overlay pavo-dev -o "lowerdir=/dev,upperdir=$work/dev-upper,workdir=$work/dev-work" /dev
    mount --move "$work/pts" /dev/pts
    mount -t overlay pavo-bin -o "lowerdir=/usr/bin,upperdir=$work/bin-upper,workdir=$work/bin-work" /usr/bin
    mount -t overlay pavo-etc -o "lowerdir=/etc,upperdir=$work/etc-upper,workdir=$work/etc-work" /etc
    # An X server started in here listens on a socket file of its own: with
    # the network namespace apart, it cannot tell a display number in use
    # outside and would take over the socket file of that server.
    mkdir -p /tmp/.X11-unix
    mount -t tmpfs -o mode=1777 pavo-x11 /tmp/.X11-unix
    export PAVO_TEST_CAMERA_NAMESPACE=1
    set +e
    exec "$@"' "$work" "$@" || status=$?
rm -rf "$work"
exit $status
