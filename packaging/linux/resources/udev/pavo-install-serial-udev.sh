#!/bin/sh
# Installs the serial-port access rule of PAVO Camera Manager. Run as root
# through pkexec with one argument: a copy of 99-pavo-serial.rules. Only a
# file whose rules are exactly the ones below is installed, so the argument
# cannot carry any other rule into /etc.
set -eu

PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH

target=/etc/udev/rules.d/99-pavo-serial.rules

if [ "$#" -ne 1 ] || [ ! -f "$1" ] || [ -L "$1" ]; then
    echo "usage: $0 <rules file>" >&2
    exit 2
fi

expected='SUBSYSTEM=="tty", KERNEL=="ttyUSB[0-9]*", TAG+="uaccess", RUN{builtin}+="uaccess"
SUBSYSTEM=="tty", KERNEL=="ttyACM[0-9]*", TAG+="uaccess", RUN{builtin}+="uaccess"'
given=$(grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$1")
if [ "$given" != "$expected" ]; then
    echo "refusing: unexpected rules in $1" >&2
    exit 3
fi

mkdir -p /etc/udev/rules.d
tmp=$(mktemp /etc/udev/rules.d/.99-pavo-serial.XXXXXX)
trap 'rm -f "$tmp"' EXIT
cat "$1" > "$tmp"
chmod 0644 "$tmp"
mv -f "$tmp" "$target"
trap - EXIT
echo "installed $target"

if command -v udevadm >/dev/null 2>&1; then
    udevadm control --reload-rules || true
    # Attached adapters get the rule now, not at their next plug-in.
    udevadm trigger --action=change --subsystem-match=tty || true
    udevadm settle --timeout=10 || true
fi
exit 0
