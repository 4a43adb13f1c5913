#!/bin/sh
# The namespace's /usr/bin/pkexec: records its arguments in
# $PAVO_FAKE_PKEXEC_LOG/args and its standard input in
# $PAVO_FAKE_PKEXEC_LOG/stdin, then, as $PAVO_FAKE_PKEXEC_LOG/mode says,
# runs the given program with its arguments and that input (already root
# here: "run", the default), exits with a code (1, 126, 127), or hangs
# ("hang"). Each record is written aside and renamed into place, so that
# a reader that sees the file sees all of it.
log=${PAVO_FAKE_PKEXEC_LOG:?}
printf '%s\n' "$@" > "$log/args.part" && mv "$log/args.part" "$log/args"
cat > "$log/stdin.part" && mv "$log/stdin.part" "$log/stdin"
mode=$(cat "$log/mode" 2>/dev/null || echo run)
case "$mode" in
run) exec "$@" < "$log/stdin" ;;
hang) exec sleep 600 ;;
*) exit "$mode" ;;
esac
