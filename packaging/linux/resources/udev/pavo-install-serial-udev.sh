#!/bin/sh
# Installs the serial-port access rule of PAVO Camera Manager. The
# application runs it as root through pkexec as "/bin/sh", which reads this
# text on its standard input: no file of the user's lies between the
# administrator's password and what runs as root. The rule's text is part of
# the script (it matches 99-pavo-serial.rules beside it), and the script
# reads no file at all.
set -eu

PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
umask 022

install_rule() {
    if [ "$#" -ne 0 ]; then
        echo "usage: sh < pavo-install-serial-udev.sh (the rule is built in)" >&2
        exit 2
    fi
    target=/etc/udev/rules.d/99-pavo-serial.rules
    mkdir -p /etc/udev/rules.d
    tmp=$(mktemp /etc/udev/rules.d/.99-pavo-serial.XXXXXX)
    trap 'rm -f "$tmp"' EXIT
    cat > "$tmp" <<'PAVO_SERIAL_RULES'
# PAVO Camera Manager: the user at the seat may open USB serial adapters, the
# settings ports of wired cameras. "uaccess" grants that user an ACL while
# logged in; no device is opened to everyone.
# The seat rules that turn the tag into an ACL run at 73; a rule this late
# asks for the ACL itself.
SUBSYSTEM=="tty", KERNEL=="ttyUSB[0-9]*", TAG+="uaccess", RUN{builtin}+="uaccess"
SUBSYSTEM=="tty", KERNEL=="ttyACM[0-9]*", TAG+="uaccess", RUN{builtin}+="uaccess"
PAVO_SERIAL_RULES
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
}

# sh reads this script from its standard input as it goes, but it parses the
# body of install_rule whole before the call below runs it, and the call's
# </dev/null keeps the function's commands from reading the rest of the
# script from that input.
install_rule "$@" </dev/null
exit 0
