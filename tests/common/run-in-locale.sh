#!/bin/sh
# Runs a test command in the given locale, so that GStreamer's messages come
# in that language as they do on such a system. A locale that is not
# installed is made first with localedef (Debian's "locales"; needs root, as
# the tests have on CI). Whether the texts really changed is the test's to
# check: one that still receives English fails, so a machine where the
# locale cannot be made never passes it unexercised.
#   run-in-locale.sh LOCALE COMMAND [ARGS...]     e.g. ko_KR.UTF-8
locale=$1
shift
installed() {
    # "locale -a" names ko_KR.UTF-8 as ko_KR.utf8.
    want=$(printf '%s' "$locale" | sed 's/\.UTF-8$/.utf8/; s/\.utf-8$/.utf8/')
    locale -a 2>/dev/null | grep -qx "$want"
}
if ! installed; then
    # Tests run in parallel: one localedef at a time writes the archive.
    lock="${TMPDIR:-/tmp}/pavo-localedef.lock"
    (
        flock 9 2>/dev/null
        installed || localedef -i "${locale%%.*}" -f UTF-8 "$locale" \
            || echo "run-in-locale: could not make $locale" >&2
    ) 9>"$lock"
fi
LANG=$locale LC_ALL=$locale LANGUAGE='' exec "$@"
