#!/bin/sh
# A stand-in for /usr/bin/pkexec that runs nothing: records its arguments
# (one a line) in $FAKE_PKEXEC_LOG/args and what reached its standard input
# in $FAKE_PKEXEC_LOG/stdin, then exits with the code in
# $FAKE_PKEXEC_LOG/exit (0 by default) or, for "hang", never ends.
log=${FAKE_PKEXEC_LOG:?}
mkdir -p "$log"
: > "$log/args"
for arg in "$@"; do
    printf '%s\n' "$arg" >> "$log/args"
done
cat > "$log/stdin"
code=$(cat "$log/exit" 2>/dev/null || echo 0)
echo "fake pkexec output
second line"
if [ "$code" = hang ]; then
    exec sleep 600
fi
exit "$code"
