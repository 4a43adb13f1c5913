#!/usr/bin/env python3
"""Runs a test command as an unprivileged user next to a pseudo-terminal that
root owns (the kind of settings port an ordinary user may not open).

Usage: run-unprivileged-on-root-pty.py <command> [args...]
The slave's path reaches the command as PAVO_TEST_DENIED_PORT; the master
stays open here until the command ends. Exits 77 (skip) when not run as root.
"""
import os
import subprocess
import sys

if os.geteuid() != 0:
    print("needs root to hand a root-owned pty to an unprivileged user", file=sys.stderr)
    sys.exit(77)

master, slave = os.openpty()
path = os.ttyname(slave)
os.chown(path, 0, 0)
os.chmod(path, 0o600)
env = dict(os.environ, PAVO_TEST_DENIED_PORT=path)
command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"] + sys.argv[1:]
result = subprocess.run(command, env=env)
os.close(slave)
os.close(master)
sys.exit(result.returncode)
