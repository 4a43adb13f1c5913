#!/usr/bin/env python3
"""Starts Xvfb through the end-to-end harness and runs the controls'
screenshot comparison on it. Exits 77 (skip) when Xvfb or python3-xlib is
missing. Arguments after the executable are passed on to it."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))

SKIP = 77


def main():
    if len(sys.argv) < 2:
        print("usage: run_screenshots.py EXECUTABLE [ARGS...]", file=sys.stderr)
        return 2
    if shutil.which("Xvfb") is None:
        print("SKIP: Xvfb is not installed (Debian package xvfb)")
        return SKIP
    try:
        import harness
    except ImportError as error:
        print("SKIP: %s" % error)
        return SKIP
    xvfb = harness.Xvfb(width=1280, height=800).start()
    try:
        with tempfile.TemporaryDirectory(prefix="pavo-screenshots-") as home:
            # Its own home, so no font cache or setting of the caller's leaks in.
            env = {key: value for key, value in os.environ.items()
                   if not key.startswith(("QT_", "QML_", "XDG_"))
                   and key not in ("WAYLAND_DISPLAY", "XAUTHORITY")}
            env.update(HOME=home, XDG_RUNTIME_DIR=home, DISPLAY=xvfb.display_name, QT_QPA_PLATFORM="xcb")
            os.chmod(home, 0o700)
            return subprocess.run(sys.argv[1:], env=env, timeout=120).returncode
    finally:
        xvfb.stop()


if __name__ == "__main__":
    sys.exit(main())
