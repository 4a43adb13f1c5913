#!/bin/sh
# A stand-in for /usr/bin/pkexec: records its arguments (one a line) and a
# copy of the files it was given in $FAKE_PKEXEC_LOG/, then exits with the code
# in $FAKE_PKEXEC_LOG/exit (0 by default) or, for "hang", never ends.
log=${FAKE_PKEXEC_LOG:?}
mkdir -p "$log"
: > "$log/args"
for arg in "$@"; do
    printf '%s\n' "$arg" >> "$log/args"
    [ -f "$arg" ] && cp "$arg" "$log/$(basename "$arg")" && stat -c '%a' "$(dirname "$arg")" > "$log/dirmode"
done
code=$(cat "$log/exit" 2>/dev/null || echo 0)
echo "fake pkexec output
second line"
if [ "$code" = hang ]; then
    exec sleep 600
fi
exit "$code"
