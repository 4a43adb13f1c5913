#!/usr/bin/env python3
"""Start-up of the real binary on an X display: the supported path, closing
the splash early, the single-instance hand-over, the refusal gate and the
best-effort warning.

    python3 tests/e2e/test_startup.py --binary build/bin/pavo-camera-manager

Exit code 0 when every case passed, 1 on a failure, 77 (ctest's skip code)
when cases could not run because the machine gives no private mount
namespace to swap /etc/os-release in. E2E_SCREENSHOT_DIR, when set, receives
a PNG of each state for people to look at.
"""

import argparse
import os
import platform
import re
import sys
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402

BINARY = None

# Software GL under Xvfb on a busy CI machine, plus a cold GStreamer
# registry in every fresh home, make start-up slow at times (about a second
# when idle); these bound a hang, they do not measure anything.
START_TIMEOUT = 30.0
WINDOW_TIMEOUT = 30.0
EXIT_TIMEOUT = 15.0
# A second instance only hands over and leaves; it must not linger.
SECOND_INSTANCE_EXIT_TIMEOUT = 10.0
# How long the best-effort warning is left open to see that start-up waits.
WARNING_HOLD_SECONDS = 2.0

REFUSED_WINDOW_TITLE = "Unsupported runtime environment"
WARNING_WINDOW_TITLE = "Not a recommended runtime environment"
EXIT_REFUSED = 64

_namespace_skips = []


def machine_arch():
    name = platform.machine().lower()
    return "x86_64" if name in ("x86_64", "amd64", "x64") else name


def setUpModule():
    if machine_arch() != "x86_64":
        raise unittest.SkipTest("the supported-platform cases assume an x86_64 machine, this is %s"
                                % platform.machine())


class StartupTestCase(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.xvfb = h.Xvfb().start()
        self.addCleanup(self.xvfb.stop)
        self.sandbox = self.new_sandbox()
        self.screen = h.Screen(self.xvfb.display_name)
        self.addCleanup(self.screen.close)

    def new_sandbox(self):
        sandbox = h.Sandbox()
        self.addCleanup(sandbox.remove)
        # Runs after the processes of the case have been ended, so their
        # last words are read too.
        self.addCleanup(sandbox.check_qml_warnings)
        return sandbox

    def launch(self, os_release_fixture, name="app", sandbox=None, env=None, binds=()):
        """os_release_fixture None runs against the machine's own file."""
        path = h.fixture(os_release_fixture) if os_release_fixture else None
        try:
            process = h.AppProcess(BINARY, sandbox or self.sandbox, self.xvfb.display_name,
                                   os_release=path, env=env, name=name, binds=binds)
        except h.Unavailable as error:
            _namespace_skips.append(self.id())
            self.skipTest(str(error))
        self.addCleanup(process.kill)
        return process

    def shot(self, state, window):
        h.save_screenshot(self.screen, "%s-%s" % (self.id().rsplit(".", 1)[-1], state), settle=window)

    def close_and_wait(self, process, window, expected_code):
        self.screen.close_window(window)
        try:
            code = process.wait_exit(EXIT_TIMEOUT)
        except h.WaitTimeout:
            still_shown = [w for w in self.screen.windows() if w.id == window.id]
            if still_shown:
                raise
            # The worst outcome for a user: no window left to close, and the
            # process (holding the single-instance lock) runs on unseen.
            raise h.WaitTimeout(
                "window %r was closed and is gone, but the process is still running "
                "after %.0f s (was the close handled before the event loop ran?)\n%s"
                % (window.title, EXIT_TIMEOUT, process.report())) from None
        self.assertEqual(code, expected_code, process.report())

    def assert_single_window(self, process, title, expected_id=None):
        shown = [w for w in self.screen.windows(title) if w.pid == process.pid]
        self.assertEqual(len(shown), 1, "%s\n%s" % (self.screen.describe(), process.report()))
        if expected_id is not None:
            self.assertEqual(shown[0].id, expected_id,
                             "the main page must appear in the splash's own window, not a new one")
        return shown[0]

    def assert_absent_for(self, process, needle, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            hits = [line.raw for line in self.sandbox.log() if needle in line.message]
            self.assertEqual(hits, [], "start-up went on while the warning was open\n" + process.report())
            self.assertIsNone(process.returncode, process.report())
            time.sleep(0.1)

    def messages(self, sandbox=None):
        return [line.message for line in (sandbox or self.sandbox).log()]

    FONT_ENV_BLOCK = (["font-env", "font-locale", "font-render-env", "font-system-scan", "font-substitution",
                       "font-collision-hint", "font-asset", "font-asset", "font-asset"]
                      + ["font-match", "font-face-probe"] * 3 + ["font-glyph-probe"] * 4)

    def assert_font_environment_block(self, process):
        """The start-up block is written once, whole and in order, with the
        executable's digest, before the log ends."""
        messages = self.messages()
        starts = [i for i, m in enumerate(messages) if m.startswith("font-env ")]
        self.assertEqual(len(starts), 1, process.report())
        block = messages[starts[0]:starts[0] + len(self.FONT_ENV_BLOCK)]
        self.assertEqual([m.split(" ", 1)[0] for m in block], self.FONT_ENV_BLOCK, process.report())
        self.assertRegex(block[0], r" exeSha256=[0-9a-f]{64} ")

    def assert_clean_session(self, process, sandbox=None):
        log = (sandbox or self.sandbox).log()
        self.assertTrue(log, process.report())
        self.assertEqual(log[0].category, "pavo.log")
        self.assertRegex(log[0].message,
                         r"^session start version=0\.1\.0 file=pavo-camera-manager-\d{8}\.log$")
        self.assertIn(os.path.basename((sandbox or self.sandbox).log_files()[0]), log[0].message)
        self.assertEqual((log[-1].category, log[-1].message), ("pavo.log", "session end"))
        errors = [line.raw for line in log if line.level in ("ERROR", "FATAL")]
        self.assertEqual(errors, [], process.report())


class SupportedStartTest(StartupTestCase):
    def test_ubuntu_lts_starts_and_closes_cleanly(self):
        app = self.launch("os-release-ubuntu-24.04")
        app.wait_for_log("startup-timing stage=shell-first-frame", START_TIMEOUT)
        splash = self.screen.wait_for_window(h.MAIN_WINDOW_TITLE, WINDOW_TIMEOUT, app, pid=app.pid)
        self.assertEqual((splash.width, splash.height), (1280, 800))

        app.wait_for_log("startup-timing stage=main-loaded", START_TIMEOUT)
        main = self.assert_single_window(app, h.MAIN_WINDOW_TITLE, expected_id=splash.id)
        self.shot("main", main)

        self.close_and_wait(app, main, 0)
        self.assert_clean_session(app)
        self.assert_font_environment_block(app)
        messages = self.messages()
        self.assertIn("supported platform=ubuntu os=Ubuntu version=24.04 arch=x86_64", messages)
        self.assertEqual(len([m for m in messages if m.startswith("font-policy-ready ")]), 1,
                         app.report())
        stages = [re.match(r"startup-timing stage=(\S+) elapsedMs=(\d+)$", m) for m in messages]
        stages = [(m.group(1), int(m.group(2))) for m in stages if m]
        self.assertEqual([name for name, _ in stages], ["shell-first-frame", "main-loaded"])
        self.assertLessEqual(stages[0][1], stages[1][1])

    def test_closing_the_splash_never_leaves_a_hidden_process(self):
        # The user may give up while the spinner turns. Ending there or
        # carrying on to the main page are both fine; running on with no
        # window (and the single-instance lock held) is not.
        app = self.launch("os-release-ubuntu-24.04")
        app.wait_for_log("startup-timing stage=shell-first-frame", START_TIMEOUT)
        splash = self.screen.wait_for_window(h.MAIN_WINDOW_TITLE, WINDOW_TIMEOUT, app, pid=app.pid)
        self.screen.close_window(splash)

        def exited_or_loaded():
            if app.returncode is not None:
                return "exited"
            return "loaded" if any("stage=main-loaded" in m for m in self.messages()) else None

        def exited_or_shown():
            if app.returncode is not None:
                return "exited"
            shown = [w for w in self.screen.windows(h.MAIN_WINDOW_TITLE) if w.pid == app.pid]
            return "shown" if shown else None

        h.poll_until(exited_or_loaded, START_TIMEOUT, "exit or main-loaded after closing the splash",
                     context=app.report)
        try:
            outcome = h.poll_until(exited_or_shown, EXIT_TIMEOUT, "exit or a main window")
        except h.WaitTimeout:
            outcome = None
        if outcome is None:
            self.fail("closing the splash left the process running without a window for %.0f s "
                      "after main-loaded\n%s" % (EXIT_TIMEOUT, app.report()))
        if outcome == "exited":
            self.assertEqual(app.returncode, 0, app.report())
            self.assertEqual(self.messages()[-1], "session end")
        else:
            self.close_and_wait(app, self.assert_single_window(app, h.MAIN_WINDOW_TITLE), 0)

    def test_forced_version_decides_the_verdict(self):
        # PAVO_FORCE_OS_VERSION wins over VERSION_ID of the release file.
        cases = [
            ("22.04", "supported platform=ubuntu os=Ubuntu version=22.04 arch=x86_64",
             h.MAIN_WINDOW_TITLE, 0),
            ("20.04", "unsupported reason=os-version platform=ubuntu os=Ubuntu version=20.04 "
                      "arch=x86_64 detail=", REFUSED_WINDOW_TITLE, EXIT_REFUSED),
        ]
        for forced, verdict, title, code in cases:
            with self.subTest(forced=forced):
                sandbox = self.new_sandbox()
                app = self.launch("os-release-ubuntu-24.04", name="forced-" + forced,
                                  sandbox=sandbox, env={"PAVO_FORCE_OS_VERSION": forced})
                app.wait_for_log(verdict, START_TIMEOUT)
                if code == 0:
                    app.wait_for_log("startup-timing stage=main-loaded", START_TIMEOUT)
                window = self.screen.wait_for_window(title, WINDOW_TIMEOUT, app, pid=app.pid)
                self.shot("forced-" + forced, window)
                self.close_and_wait(app, window, code)
                self.assertIn(verdict, self.messages(sandbox))


class SecondInstanceTest(StartupTestCase):
    def test_second_instance_raises_the_first_and_leaves(self):
        first = self.launch("os-release-ubuntu-24.04", name="first")
        first.wait_for_log("startup-timing stage=main-loaded", START_TIMEOUT)
        main = self.assert_single_window(first, h.MAIN_WINDOW_TITLE)
        existing = {w.id for w in self.screen.windows(viewable_only=False)}

        watcher = h.MapWatcher(self.xvfb.display_name)
        self.addCleanup(watcher.close)
        second = self.launch("os-release-ubuntu-24.04", name="second")
        code = second.wait_exit(SECOND_INSTANCE_EXIT_TIMEOUT)
        self.assertEqual(code, 0, second.report())

        first.wait_for_log("single-instance-raise-requested", EXIT_TIMEOUT)
        raised = first.wait_for_log(re.compile(r"^single-instance-raise windows= \d+$"), EXIT_TIMEOUT)
        self.assertGreaterEqual(int(raised.message.rsplit(" ", 1)[1]), 1,
                                "the raise request reached no window")
        self.shot("after-raise", main)

        new_windows = [hex(w) for w in watcher.drain() if w not in existing]
        self.assertEqual(new_windows, [], "a window appeared for the second instance")
        self.assert_single_window(first, h.MAIN_WINDOW_TITLE, expected_id=main.id)
        self.assertIsNone(first.returncode, first.report())

        messages = self.messages()
        starts = [i for i, m in enumerate(messages) if m.startswith("session start ")]
        self.assertEqual(len(starts), 2, first.report())
        sent = [i for i, m in enumerate(messages) if m == "single-instance-secondary raise-sent"]
        self.assertEqual(len(sent), 1, first.report())
        self.assertGreater(sent[0], starts[1], "raise-sent must come from the second run")
        self.assertEqual(len([m for m in messages if "stage=shell-first-frame" in m]), 1,
                         "the second instance must not show a splash")

        self.close_and_wait(first, main, 0)
        self.assertEqual(self.messages()[-1], "session end")


class RefusedPlatformTest(StartupTestCase):
    def test_debian_is_refused_with_the_gate(self):
        real = h.read_os_release()
        if real.get("ID") == "debian":
            fixture, name, version = None, real.get("NAME", ""), real.get("VERSION_ID", "")
        else:
            fixture, name, version = "os-release-debian-12", "Debian GNU/Linux", "12"
        verdict = ("unsupported reason=os-family platform=unknown os=%s version=%s "
                   "arch=x86_64 detail=" % (name, version))

        app = self.launch(fixture)
        gate = self.screen.wait_for_window(REFUSED_WINDOW_TITLE, WINDOW_TIMEOUT, app, pid=app.pid)
        self.assertEqual((gate.width, gate.height), (520, 420))
        self.screen.wait_window_gone(h.MAIN_WINDOW_TITLE, EXIT_TIMEOUT, app)
        self.shot("gate", gate)

        levels = sorted(line.level for line in self.sandbox.log() if line.message == verdict)
        self.assertEqual(levels, ["INFO", "WARN"], app.report())

        self.close_and_wait(app, gate, EXIT_REFUSED)
        self.assertFalse([m for m in self.messages() if "stage=main-loaded" in m], app.report())
        self.assert_font_environment_block(app)


class BestEffortTest(StartupTestCase):
    def test_non_lts_ubuntu_waits_for_the_warning(self):
        app = self.launch("os-release-ubuntu-24.10")
        warning = self.screen.wait_for_window(WARNING_WINDOW_TITLE, WINDOW_TIMEOUT, app, pid=app.pid)
        self.assertEqual((warning.width, warning.height), (520, 420))
        verdict = "best-effort platform=ubuntu os=Ubuntu version=24.10 arch=x86_64"
        app.wait_for_log(verdict, EXIT_TIMEOUT)
        splash = self.assert_single_window(app, h.MAIN_WINDOW_TITLE)
        self.shot("warning", warning)

        self.assert_absent_for(app, "stage=main-loaded", WARNING_HOLD_SECONDS)

        self.screen.close_window(warning)
        app.wait_for_log("startup-timing stage=main-loaded", START_TIMEOUT)
        self.screen.wait_window_gone(WARNING_WINDOW_TITLE, EXIT_TIMEOUT, app)
        main = self.assert_single_window(app, h.MAIN_WINDOW_TITLE, expected_id=splash.id)
        self.shot("main", main)

        self.close_and_wait(app, main, 0)
        self.assert_clean_session(app)
        self.assertIn(verdict, self.messages())


def main():
    global BINARY
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=h.default_binary(),
                        help="the pavo-camera-manager executable (default: %(default)s)")
    args, rest = parser.parse_known_args()
    BINARY = os.path.abspath(args.binary)
    if not os.access(BINARY, os.X_OK):
        print("e2e: binary not found or not executable: %s" % BINARY, file=sys.stderr)
        return 1

    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    result = program.result
    failed_ids = {getattr(test, "test_case", test).id()
                  for test, _ in result.failures + result.errors}
    failed = len(failed_ids) + len(result.unexpectedSuccesses)
    skipped = len({getattr(test, "test_case", test).id() for test, _ in result.skipped})
    print("e2e: %d passed, %d failed, %d skipped" % (max(result.testsRun - failed - skipped, 0), failed, skipped))
    if not result.wasSuccessful():
        return 1
    if _namespace_skips:
        # Some cases never ran: that is not a pass, whatever the others did.
        print("e2e: skipped for lack of a mount namespace: %s" % ", ".join(_namespace_skips),
              file=sys.stderr)
        return h.SKIP_EXIT_CODE
    if skipped >= result.testsRun:
        return h.SKIP_EXIT_CODE
    return 0


if __name__ == "__main__":
    sys.exit(main())
