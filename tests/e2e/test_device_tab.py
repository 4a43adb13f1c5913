#!/usr/bin/env python3
"""The settings drawer's device tab in the real binary with a wired test
camera of the model with wired settings. Its settings port is a register
peer on a pseudo-terminal that the application sees as /dev/ttyACM0:
run inside tests/sim/serial/run-in-camera-namespace.sh, which fakes that
port's /sys entry (a USB serial adapter of the camera's vendor) and gives
/dev a node to bind the pseudo-terminal onto.

    tests/sim/serial/run-in-camera-namespace.sh python3 tests/e2e/test_device_tab.py \\
        --binary build/bin/pavo-camera-manager \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so

The tab is found on the screen: the segmented rows are the sunken tracks
down the middle of the drawer's column, "적용" the first 34 px button
below them.
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import simcams as sim  # noqa: E402
import test_dialogs as dialogs  # noqa: E402

CAMERA = ("/dev/video7", "PAVO KRT310", sim.CAPS_720P)
REGISTERED_ID = "reg_wired007"
SETTINGS_PORT = "/dev/ttyACM0"

PANEL_X = sim.WINDOW_W - 360
COLUMN_X = PANEL_X + 16
COLUMN_W = 318
SURFACE_SUNKEN = (0x1F, 0x23, 0x27)
SURFACE_RAISED = (0x36, 0x3A, 0x3F)
PRIMARY = (0x00, 0xB2, 0x80)
PRIMARY_HOVER = (0x00, 0xC9, 0x90)
DANGER = (0xE5, 0x48, 0x4D)
DANGER_HOVER = (0xF3, 0x50, 0x56)
NOBODY = 65534

# The settings port the operator picked for the camera, as the camera's
# record remembers it: the USB identity the namespace's /sys gives ttyACM0.
PORT_PICK = {"portUsbVendorId": 0x1209, "portUsbProductId": 0x0001, "portUsbSerial": "KRT310A0001"}

STX, ETX, READ, WRITE = 0x02, 0x03, 0x20, 0x10
TOGGLES, SAVE = 0x8018, 0x801F


class RegisterPeer:
    """The camera's end of the settings port: answers reads with 0 and
    records every frame, on a thread of its own."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        self.path = os.ttyname(self.slave)
        self.frames = []
        self.lock = threading.Lock()
        self.stopping = False
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        buffer = b""
        while not self.stopping:
            try:
                chunk = os.read(self.master, 64)
            except OSError:
                time.sleep(0.05)
                continue
            buffer += chunk
            while buffer:
                if buffer[0] != STX:
                    buffer = buffer[1:]
                    continue
                if len(buffer) >= 5 and buffer[1] == READ and buffer[4] == ETX:
                    address = (buffer[2] << 8) | buffer[3]
                    with self.lock:
                        self.frames.append(("read", address, None))
                    os.write(self.master, bytes([STX, READ, buffer[2], buffer[3], 0, 0, 0, 0, ETX]))
                    buffer = buffer[5:]
                elif len(buffer) >= 9 and buffer[1] == WRITE and buffer[8] == ETX:
                    address = (buffer[2] << 8) | buffer[3]
                    value = int.from_bytes(buffer[4:8], "big")
                    with self.lock:
                        self.frames.append(("write", address, value))
                    buffer = buffer[9:]
                elif len(buffer) < 9:
                    break
                else:
                    buffer = buffer[1:]

    def seen(self):
        with self.lock:
            return list(self.frames)

    def close(self):
        self.stopping = True
        os.close(self.slave)
        os.close(self.master)


def toggles_word(flip, mirror, focus):
    # Flip and mirror are stored inverted.
    return (0 if flip else 0x1) | (0 if mirror else 0x100) | (0x10000 if focus else 0)


class DeviceTabTestCase(sim.CameraTestCase):
    def setUp(self):
        if os.environ.get("PAVO_TEST_CAMERA_NAMESPACE") != "1":
            self.skipTest("run through tests/sim/serial/run-in-camera-namespace.sh")
        super().setUp()
        self.peer = RegisterPeer()
        self.addCleanup(self.peer.close)

    def launch(self, os_release_fixture, name="app", sandbox=None, env=None, binds=()):
        # The pseudo-terminal takes the settings port's place in the app's
        # own mount namespace.
        return super().launch(os_release_fixture, name=name, sandbox=sandbox, env=env,
                              binds=list(binds) + [(self.peer.path, SETTINGS_PORT)])

    def start(self, last_sent, picked=True):
        """last_sent: the camera's last-sent values, or None; picked: its
        operator picked its settings port before."""
        registration = sim.wired_registration(REGISTERED_ID, "Line A", CAMERA[0], "KRT310")
        record = dict(PORT_PICK if picked else {}, **(last_sent or {}))
        extra = {"wiredImageSettings": {REGISTERED_ID: record}} if record else None
        sim.write_settings(self.sandbox, [registration], slot_1=REGISTERED_ID, layout="dual",
                           language="en", extra=extra)
        self.cameras.plug(*CAMERA)
        app, window = self.launch_with_cameras()
        # Registered cameras come back only when the operator pairs them.
        self.pair_wired_cameras(app, {REGISTERED_ID: CAMERA[0]})
        app.wait_for_log(sim.streaming(CAMERA[0]), sim.STREAMING_TIMEOUT)
        self.wait_picture(app, sim.cell_box(1, "dual"), "16:9", "slot 1")
        return app, window

    def open_drawer(self, app):
        mark = self.mark()
        self.screen.click(*sim.tile_button(sim.cell_box(1, "dual"), "settings"))
        self.wait_next(app, re.compile(r"serial-access-probe port=\s*ttyACM0 .*ok=\s*1"), mark)
        return mark

    def boxes(self, colour, x, top=sim.HEADER_HEIGHT + 16):
        """(y0, y1) of the runs of that colour down the column at x."""
        image = self.screen.grab(x, 0, 1, sim.WINDOW_H)
        found, start = [], None
        for y in range(top, sim.WINDOW_H - 4):
            inside = dialogs.near(image.pixel(x, y), colour, 6)
            if inside and start is None:
                start = y
            elif not inside and start is not None:
                found.append((start, y))
                start = None
        return found

    def still(self, app, measure, what):
        def steady():
            first = measure()
            time.sleep(0.3)
            return first if first and measure() == first else None
        return self.wait_screen(steady, what, app)

    def rows(self, app):
        """The centres of the three segmented rows, the page scrolled to its
        top: the sunken tracks down the middle of the column (the gap
        between a row's two segments)."""
        middle = COLUMN_X + COLUMN_W // 2

        def measure():
            rows = [box for box in self.boxes(SURFACE_SUNKEN, middle) if 30 <= box[1] - box[0] <= 40]
            return [(r[0] + r[1]) / 2 for r in rows] if len(rows) == 3 else None
        return self.still(app, measure, "the device tab's three rows")

    def scroll_to_apply(self, app):
        """Wheels the page to its end (a drag would not move it) and gives
        the centre of "Apply", the lowest 34 px button of the column."""
        middle = COLUMN_X + COLUMN_W // 2
        self.screen.wheel(middle, sim.WINDOW_H - 200, -12)
        # Left of the label, which sits in the middle.
        inside = middle - 100

        def measure():
            buttons = [box for colour in (PRIMARY, SURFACE_RAISED) for box in self.boxes(colour, inside)
                       if 30 <= box[1] - box[0] <= 36]
            if not buttons:
                return None
            box = max(buttons)
            return (middle, (box[0] + box[1]) / 2)
        return self.still(app, measure, "the device tab's apply button")

    def scroll_to_top(self, app):
        self.screen.wheel(COLUMN_X + COLUMN_W // 2, sim.WINDOW_H - 200, 12)
        return self.rows(app)

    def segment(self, row_y, value):
        """The centre of a row's "Off" (0) or "On" (1) segment."""
        quarter = COLUMN_W / 4
        return (COLUMN_X + quarter + (2 * quarter if value else 0), row_y)

    def selected(self, row_y):
        """Which segment of a row is filled with the primary colour: 0, 1
        or None."""
        image = self.screen.grab()
        for value in (0, 1):
            x, y = self.segment(row_y, value)
            if dialogs.near(image.pixel(int(x - 40), int(y)), PRIMARY, 8):
                return value
        return None

    def apply_enabled(self, centre):
        """Filled with the primary colour (lighter while the pointer is on it)."""
        rgb = self.screen.grab().pixel(int(centre[0] - 100), int(centre[1]))
        return dialogs.near(rgb, PRIMARY, 8) or dialogs.near(rgb, PRIMARY_HOVER, 8)


class WiredApplyTest(DeviceTabTestCase):
    def test_last_sent_values_are_restored_edited_and_applied_once(self):
        app, window = self.start({"flip": 1, "mirror": 0, "focus": 1, "shading": 4, "sense": 7,
                                  "portId": "ttyACM0", "sentAt": "2025-01-01T00:00:00Z", "recordVersion": 2})
        self.open_drawer(app)
        rows = self.rows(app)
        # Bound, the camera shows what it was last sent; nothing is read.
        self.assertEqual([self.selected(y) for y in rows], [1, 0, 1])
        self.shot("restored", window)
        apply_centre = self.scroll_to_apply(app)
        self.wait_screen(lambda: self.apply_enabled(apply_centre), "\"Apply\" to be enabled at once", app)
        self.assertEqual(self.peer.seen(), [])

        # Flip off, then a double click on "Apply": one batch, the
        # flip/mirror/focus word and the save.
        rows = self.scroll_to_top(app)
        self.screen.click(*self.segment(rows[0], 0))
        self.wait_screen(lambda: self.selected(rows[0]) == 0, "flip to show Off", app)
        self.assertEqual(self.peer.seen(), [], "a segment pick sends nothing")
        apply_centre = self.scroll_to_apply(app)
        self.screen.click(*apply_centre, hover=0.05)
        self.screen.click(*apply_centre, hover=0.0)
        self.wait_screen(lambda: len(self.peer.seen()) >= 2, "the batch at the peer", app)
        self.wait_screen(lambda: self.apply_enabled(apply_centre), "\"Apply\" to come back", app)
        time.sleep(1.0)
        frames = self.peer.seen()
        self.assertEqual(frames, [("write", TOGGLES, toggles_word(0, 0, 1)), ("write", SAVE, frames[1][2])])
        self.shot("applied", window)

        # The values sent are the camera's last-sent record.
        def stored():
            path = os.path.join(self.sandbox.config, "PAVO", "CameraManager", "settings.json")
            try:
                with open(path, encoding="utf-8") as handle:
                    record = json.load(handle).get("wiredImageSettings", {}).get(REGISTERED_ID, {})
            except (OSError, ValueError):
                return None
            return record if record.get("flip") == 0 else None
        record = self.wait_screen(stored, "the last-sent record to be saved", app)
        self.assertEqual((record["mirror"], record["focus"], record["shading"], record["sense"]), (0, 1, 4, 7))
        self.close_and_wait(app, window, 0)

    def test_never_sent_blocks_apply_until_every_row_is_chosen(self):
        app, window = self.start(None)
        self.open_drawer(app)
        rows = self.rows(app)
        self.assertEqual([self.selected(y) for y in rows], [None, None, None])
        self.shot("unset", window)
        apply_centre = self.scroll_to_apply(app)
        self.assertFalse(self.apply_enabled(apply_centre))
        rows = self.scroll_to_top(app)
        for y, value in zip(rows, (1, 1, 0)):
            self.screen.click(*self.segment(y, value))
        for y, value in zip(rows, (1, 1, 0)):
            self.wait_screen(lambda: self.selected(y) == value, "the picked segment to show", app)
        apply_centre = self.scroll_to_apply(app)
        self.wait_screen(lambda: self.apply_enabled(apply_centre), "\"Apply\" once every row is chosen", app)
        self.screen.click(*apply_centre)
        self.wait_screen(lambda: len(self.peer.seen()) >= 2, "the batch at the peer", app)
        time.sleep(1.0)
        frames = self.peer.seen()
        # Brightness and sensitivity that nobody set are not written.
        self.assertEqual([frame[:2] for frame in frames], [("write", TOGGLES), ("write", SAVE)])
        self.assertEqual(frames[0][2], toggles_word(1, 1, 0))
        self.close_and_wait(app, window, 0)

    def test_a_port_nobody_picked_is_left_alone(self):
        app, window = self.start(None, picked=False)
        mark = self.mark()
        self.screen.click(*sim.tile_button(sim.cell_box(1, "dual"), "settings"))
        # The drawer lists the port and selects none of it.
        self.wait_next(app, re.compile(r"serial-ports-refreshed total=\s*1 candidates=\s*1 selected=\s*$"), mark)
        self.rows(app)
        self.shot("no-pick", window)
        apply_centre = self.scroll_to_apply(app)
        self.assertFalse(self.apply_enabled(apply_centre))
        time.sleep(1.0)
        self.assertEqual([line for line in self.since(mark) if "serial-access-probe" in line.message], [])
        self.assertEqual(self.peer.seen(), [])
        self.close_and_wait(app, window, 0)


class PermissionTest(unittest.TestCase):
    """The settings port the app's user may not open: a pseudo-terminal
    that root owns, bound over /dev/ttyACM0 here, with the application run
    as an ordinary user. The namespace's pkexec stands in for the privilege
    prompt and plays an operator who cancels it."""

    def test_denied_port_offers_the_access_rule(self):
        if os.environ.get("PAVO_TEST_CAMERA_NAMESPACE") != "1" or os.geteuid() != 0:
            self.skipTest("needs root in tests/sim/serial/run-in-camera-namespace.sh")
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        path = os.ttyname(slave)
        os.chown(path, 0, 0)
        os.chmod(path, 0o600)
        subprocess.run(["mount", "--bind", path, SETTINGS_PORT], check=True)
        self.addCleanup(subprocess.run, ["umount", SETTINGS_PORT])
        # The ordinary user's pkexec records its arguments and reads its
        # mode there: the runner's own folder lets it through.
        log = os.environ["PAVO_FAKE_PKEXEC_LOG"]
        os.chmod(os.path.dirname(log), 0o711)
        os.chmod(log, 0o777)
        with open(os.path.join(log, "mode"), "w") as handle:
            handle.write("126\n")
        reach = _ReachableViews(self)
        command = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", "--",
                   sys.executable, reach.path(os.path.abspath(sys.argv[0]))] \
            + [reach.path(option) if os.path.isabs(option) else option for option in _passed_options()] \
            + ["UnprivilegedPermissionCase"]
        result = subprocess.run(command, env=dict(os.environ, PAVO_TEST_UNPRIVILEGED="1"), timeout=200)
        self.assertEqual(result.returncode, 0, "the unprivileged case failed (its output is above)")


class UnprivilegedPermissionCase(DeviceTabTestCase):
    """Run by PermissionTest as the ordinary user."""

    def setUp(self):
        if os.environ.get("PAVO_TEST_UNPRIVILEGED") != "1":
            self.skipTest("run by PermissionTest")
        sim.CameraTestCase.setUp(self)

    def launch(self, os_release_fixture, name="app", sandbox=None, env=None, binds=()):
        env = dict(env or {}, PAVO_FAKE_PKEXEC_LOG=os.environ["PAVO_FAKE_PKEXEC_LOG"])
        return sim.CameraTestCase.launch(self, os_release_fixture, name=name, sandbox=sandbox, env=env,
                                         binds=binds)

    def danger_button(self):
        """The centre of the red access-rule button, left of its label."""
        x = COLUMN_X + 30
        image = self.screen.grab(x, 0, 1, sim.WINDOW_H)
        start = None
        for y in range(sim.HEADER_HEIGHT + 16, sim.WINDOW_H - 4):
            rgb = image.pixel(x, y)
            inside = dialogs.near(rgb, DANGER, 8) or dialogs.near(rgb, DANGER_HOVER, 10)
            if inside and start is None:
                start = y
            elif not inside and start is not None:
                if 26 <= y - start <= 34:
                    return (x, (start + y) / 2)
                start = None
        return None

    def test_denied(self):
        app, window = self.start(None)
        mark = self.mark()
        self.screen.click(*sim.tile_button(sim.cell_box(1, "dual"), "settings"))
        self.wait_next(app, re.compile(r"serial-access-probe port=\s*ttyACM0 .*ok=\s*0"), mark)
        button = self.wait_screen(self.danger_button, "the access-rule button", app)
        # The image rows and "Apply" give way to the permission guidance.
        middle = COLUMN_X + COLUMN_W // 2
        self.assertEqual([b for b in self.boxes(SURFACE_SUNKEN, middle) if 30 <= b[1] - b[0] <= 40], [])
        self.shot("denied", window)
        args = os.path.join(os.environ["PAVO_FAKE_PKEXEC_LOG"], "args")
        self.screen.click(*button)
        self.wait_screen(lambda: os.path.exists(args), "the privilege prompt", app)
        with open(args, encoding="utf-8") as handle:
            given = handle.read().split()
        # The root shell, with the script on its standard input: no file is
        # named to it.
        self.assertEqual(given, ["/bin/sh"])
        self.wait_screen(lambda: os.path.exists(os.path.join(os.environ["PAVO_FAKE_PKEXEC_LOG"], "stdin")),
                         "the script on the prompt's input", app)
        with open(os.path.join(os.environ["PAVO_FAKE_PKEXEC_LOG"], "stdin"), encoding="utf-8") as handle:
            self.assertIn('KERNEL=="ttyUSB[0-9]*", TAG+="uaccess"', handle.read())
        # Cancelled: the guidance and the button stay for another try.
        self.wait_screen(self.danger_button, "the access-rule button after the cancel", app)
        self.shot("cancelled", window)
        self.close_and_wait(app, window, 0)


class _ReachableViews:
    """The checkout and the build may sit in or below a folder that only
    root may enter (a 0700 temporary folder, say). In this mount namespace
    of the test's own, the entries of the deepest such folder are bound into
    a fresh folder anybody may enter, so the ordinary user reaches the same
    files, laid out the same below it, under another path."""

    def __init__(self, test):
        self._test = test
        self._views = {}

    def path(self, path):
        parts = os.path.abspath(path).split(os.sep)
        closed = None
        for depth in range(1, len(parts)):
            folder = os.sep.join(parts[:depth]) or os.sep
            if not os.stat(folder).st_mode & 0o001:
                closed = depth
        if closed is None:
            return path
        folder = os.sep.join(parts[:closed])
        if folder not in self._views:
            self._views[folder] = self._open_view(folder)
        return os.path.join(self._views[folder], *parts[closed:])

    def _open_view(self, folder):
        view = tempfile.mkdtemp(prefix="pavo-view-", dir="/tmp")
        os.chmod(view, 0o755)
        # Each mount point goes only once unmounted (a directory that is
        # still a mount is not empty), so nothing below the view is removed.
        self._test.addCleanup(os.rmdir, view)
        for entry in os.listdir(folder):
            source, target = os.path.join(folder, entry), os.path.join(view, entry)
            if os.path.isdir(source):
                os.mkdir(target)
                self._test.addCleanup(os.rmdir, target)
            else:
                open(target, "w").close()
                self._test.addCleanup(os.unlink, target)
            subprocess.run(["mount", "--bind", source, target], check=True)
            self._test.addCleanup(subprocess.run, ["umount", target])
        return view


def _passed_options():
    """The command line's options (--binary, --test-camera-plugin), without
    the names of cases."""
    options, args = [], sys.argv[1:]
    for index, arg in enumerate(args):
        if arg.startswith("--"):
            options.append(arg)
            if "=" not in arg and index + 1 < len(args):
                options.append(args[index + 1])
    return options


if __name__ == "__main__":
    sys.exit(sim.run(__doc__))
