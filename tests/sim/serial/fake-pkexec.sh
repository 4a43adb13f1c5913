#!/bin/sh
# A stand-in for /usr/bin/pkexec that runs nothing: records its arguments
# (one a line) in $FAKE_PKEXEC_LOG/args and what reached its standard input
# in $FAKE_PKEXEC_LOG/stdin, then exits with the code in
# $FAKE_PKEXEC_LOG/exit (0 by default) or, for "hang", never ends.
log=${FAKE_PKEXEC_LOG:?}
mkdir -p "$log"
# printf repeats its format for each argument, and with none would still
# write one empty line.
if [ "$#" -gt 0 ]; then printf '%s\n' "$@"; fi > "$log/args"
cat > "$log/stdin"
code=$(cat "$log/exit" 2>/dev/null || echo 0)
echo "fake pkexec output
second line"
if [ "$code" = hang ]; then
    exec sleep 600
fi
exit "$code"
