#!/usr/bin/env python3
"""Runs a test command as an unprivileged user next to a pseudo-terminal that
root owns (the kind of settings port an ordinary user may not open).

Usage: run-unprivileged-on-root-pty.py <command> [args...]
The slave's path reaches the command as PAVO_TEST_DENIED_PORT; the master
stays open here until the command ends. The fake pkexec beside this script is
copied into a folder the user can reach (the checkout may sit in a folder only
root can enter) and its path reaches the command as PAVO_TEST_FAKE_PKEXEC.
Exits 77 (skip) when not run as root.
"""
import os
import shutil
import subprocess
import sys
import tempfile

if os.geteuid() != 0:
    print("needs root to hand a root-owned pty to an unprivileged user", file=sys.stderr)
    sys.exit(77)

master, slave = os.openpty()
path = os.ttyname(slave)
os.chown(path, 0, 0)
os.chmod(path, 0o600)
tools = tempfile.mkdtemp(prefix="pavo-denied-")
os.chmod(tools, 0o755)
pkexec = os.path.join(tools, "fake-pkexec.sh")
shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake-pkexec.sh"), pkexec)
os.chmod(pkexec, 0o755)
env = dict(os.environ, PAVO_TEST_DENIED_PORT=path, PAVO_TEST_FAKE_PKEXEC=pkexec)
command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"] + sys.argv[1:]
try:
    result = subprocess.run(command, env=env)
finally:
    shutil.rmtree(tools, ignore_errors=True)
os.close(slave)
os.close(master)
sys.exit(result.returncode)
