#!/bin/sh
# Stands in for a desktop tool (xdg-open, gio, zenity, kdialog: whatever name
# it is linked as). Appends one line to $FAKE_TOOL_LOG: its name, its
# arguments and what it saw of LD_LIBRARY_PATH, separated by \037. Then
# behaves as FAKE_<NAME>_SLEEP (seconds, then nothing else), FAKE_<NAME>_STDOUT,
# FAKE_<NAME>_STDERR and FAKE_<NAME>_EXIT say (NAME upper case, "-" as "_").
name=$(basename "$0")
key=$(printf '%s' "$name" | tr 'a-z-' 'A-Z_')
if [ -n "${FAKE_TOOL_LOG:-}" ]; then
    {
        printf '%s' "$name"
        for arg in "$@"; do printf '\037%s' "$arg"; done
        printf '\037LD_LIBRARY_PATH=%s\n' "${LD_LIBRARY_PATH-<unset>}"
    } >> "$FAKE_TOOL_LOG"
fi
eval "sleep_for=\${FAKE_${key}_SLEEP:-}"
eval "out=\${FAKE_${key}_STDOUT:-}"
eval "err=\${FAKE_${key}_STDERR:-}"
eval "code=\${FAKE_${key}_EXIT:-0}"
# A tool that hangs: killed on its time-out, nothing of it left behind.
[ -n "$sleep_for" ] && exec sleep "$sleep_for"
[ -n "$out" ] && printf '%s\n' "$out"
[ -n "$err" ] && printf '%s\n' "$err" >&2
exit "$code"
