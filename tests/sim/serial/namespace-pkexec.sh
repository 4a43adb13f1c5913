#!/bin/sh
# The namespace's /usr/bin/pkexec: records its arguments in
# $PAVO_FAKE_PKEXEC_LOG/args, then, as $PAVO_FAKE_PKEXEC_LOG/mode says,
# runs the given program with its arguments as it is (already root here:
# "run", the default), exits with a code (1, 126, 127), or hangs ("hang").
log=${PAVO_FAKE_PKEXEC_LOG:?}
printf '%s\n' "$@" > "$log/args"
mode=$(cat "$log/mode" 2>/dev/null || echo run)
case "$mode" in
run) exec "$@" ;;
hang) exec sleep 600 ;;
*) exit "$mode" ;;
esac
