#!/usr/bin/env python3
"""The camera registration dialog in the real binary: a wired camera
registered from a test device, an offline registered wired camera
re-claimed by its serial number, the registry's refusals, the notice for a
second wireless camera, and (under tests/sim/run-with-camera-network.sh,
with the camera simulator at the access point's address and the fake
nmcli) a wireless camera registered from the scan through the join and the
registry's identity check, and a network the PC is already on adopted
without a password.

    python3 tests/e2e/test_wizard.py --binary build/bin/pavo-camera-manager \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so
    tests/sim/run-with-camera-network.sh python3 tests/e2e/test_wizard.py --binary ... \\
        --camera-sim build/tests/sim/pavo-camera-sim --test-camera-plugin ... WirelessWizardTest

The dialog is found on the screen by its colours: it is 420 px wide and
centred in the 1280 x 800 window, its fields are filled #363A3F and its
selected segments and enabled primary buttons #00B280.
E2E_SCREENSHOT_DIR, when set, receives a PNG of each state;
E2E_DIALOG_LANGUAGE ("en" unless set: "ko", "en" or "ja") is the interface
language, for looking at the dialog in each.
"""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import simcams as sim  # noqa: E402
import test_connection as conn  # noqa: E402
import test_dialogs as dialogs  # noqa: E402
import test_startup as startup  # noqa: E402


LANGUAGE = os.environ.get("E2E_DIALOG_LANGUAGE", "en")

PRIMARY = (0x00, 0xB2, 0x80)
RAISED = (0x36, 0x3A, 0x3F)
DANGER_TEXT = (0xFF, 0x6F, 0x6F)
WARNING_TEXT = (0xFF, 0xD4, 0xD2)
SUCCESS = PRIMARY

WIDTH = 420
LEFT = (1280 - WIDTH) // 2
# The form's column: 20 px in from the dialog's left, 10 px gutter and
# 20 px margin on the right.
COLUMN_LEFT = LEFT + 20
COLUMN_RIGHT = LEFT + WIDTH - 30
AREA = (LEFT, 0, WIDTH, 800)
WIZARD_WARNING = re.compile(r"qrc:/qt/qml/PAVOCameraManager/qml/(?:wizard/\w+|"
                            r"controls/(?:CompactComboBox|SegmentedControl|ThemedDialog|DialogButton))\.qml")

DEVICE = ("/dev/video3", "PAVO KRT310", sim.CAPS_720P)


def runs(image, x, y0, y1, colour, minimum=20, tolerance=6):
    """The vertical runs of that colour down the column x, as (top, bottom)
    pairs of at least `minimum` pixels."""
    found, start = [], None
    for y in range(y0, y1):
        inside = dialogs.near(image.pixel(x, y), colour, tolerance)
        if inside and start is None:
            start = y
        elif not inside and start is not None:
            if y - start >= minimum:
                found.append((start, y))
            start = None
    return found


class WizardTestCase(dialogs.DialogTestCase):
    def start_wizard_app(self, cameras, devices=(DEVICE,), env=None, language=LANGUAGE):
        sim.write_settings(self.sandbox, list(cameras), layout="single", language=language, collapsed=False)
        for path, name, caps in devices:
            self.cameras.plug(path, name, caps)
        self.extra_env, self.extra_binds = env or {}, []
        app, window = self.launch_with_cameras()
        self.app, self.window = app, window
        return app, window

    # ------------------------------------------------------------ the dialog

    def dialog_bounds(self):
        """(top, bottom) of the open dialog: header, body and footer are
        three surface-coloured bands along its left edge, split by the
        header's and the footer's dividers."""
        bands = runs(self.screen.grab(), LEFT + 2, 0, 800, (0x27, 0x2A, 0x2D), minimum=30)
        if len(bands) != 3 or bands[1][1] - bands[1][0] < 100:
            return None
        return bands[0][0], bands[2][1]

    def dismiss_wired_reconnect_dialog(self):
        top, _ = self.wait_screen(self._reconnect_dialog_span, "the wired reconnect dialog", self.app)
        time.sleep(0.5)
        # The close button at the right end of its header.
        self.screen.click((sim.WINDOW_W + self.RECONNECT_WIDTH) // 2 - 32, top + 26)
        self.wait_screen(lambda: self._reconnect_dialog_span() is None, "the wired reconnect dialog to close", self.app)

    def open_wizard(self):
        # The side panel's register button: green text in its title row.
        box = self.wait_box(self.app, (150, 56, 150, 60), PRIMARY, "the side panel's register button")
        self.screen.click(*dialogs.centre(box))
        self.wait_screen(self.dialog_bounds, "the registration dialog", self.app)
        time.sleep(0.5)

    def fields(self, count):
        """The filled rows of the form (fields and pickers), top to bottom,
        once `count` of them show: (top, bottom) each."""
        def found():
            bounds = self.dialog_bounds()
            if not bounds:
                return None
            rows = runs(self.screen.grab(), COLUMN_RIGHT - 100, bounds[0] + 52, bounds[1] - 68, RAISED)
            return rows if len(rows) == count else None
        return self.wait_screen(found, "%d filled rows in the form" % count, self.app)

    def segments(self):
        """The selected segments of the connection type and model controls
        (their green runs down the column's left quarter and right quarter)."""
        image = self.screen.grab()
        return runs(image, COLUMN_LEFT + 40, 60, 400, PRIMARY, minimum=20) + \
            runs(image, COLUMN_RIGHT - 40, 60, 400, PRIMARY, minimum=20)

    def connection_row(self):
        left = runs(self.screen.grab(), COLUMN_LEFT + 40, 60, 300, PRIMARY, minimum=20)
        return left[0]

    def choose_wireless(self):
        top, bottom = self.connection_row()
        self.screen.click(COLUMN_RIGHT - 60, (top + bottom) // 2)

    def footer_buttons(self):
        """Centres of the cancel and submit buttons."""
        bounds = self.dialog_bounds()
        y = bounds[1] - 16 - 18
        return (LEFT + WIDTH - 20 - 96 - 8 - 44, y), (LEFT + WIDTH - 20 - 48, y)

    def submit_enabled(self):
        _, submit = self.footer_buttons()
        image = self.screen.grab()
        return dialogs.near(image.pixel(submit[0] - 35, submit[1] - 13), PRIMARY, 12)

    def pick_first_row(self, row):
        """Opens a picker and takes its first row."""
        top, bottom = row
        self.screen.click(COLUMN_LEFT + 60, (top + bottom) // 2)
        time.sleep(0.6)
        self.screen.click(COLUMN_LEFT + 60, bottom - 1 + 4 + 17)
        time.sleep(0.4)

    def error_shown(self):
        return dialogs.colour_box(self.screen.grab(), (COLUMN_LEFT, 60, COLUMN_RIGHT - COLUMN_LEFT, 700),
                                  DANGER_TEXT, 12, step=1)

    def stored(self):
        return self.stored_cameras()

    def finish(self):
        self.close_and_wait(self.app, self.window, 0)
        text = self.sandbox.log_text() + self.app.output()
        self.assertEqual([line for line in text.splitlines() if WIZARD_WARNING.search(line)], [])


class WiredWizardTest(WizardTestCase):
    def test_a_wired_camera_registered_from_a_test_device(self):
        self.start_wizard_app([])
        self.open_wizard()
        self.shot("wizard-wired", self.window)
        rows = self.fields(3)  # name, serial, device picker
        self.screen.click(COLUMN_LEFT + 60, sum(rows[0]) // 2)
        self.type_text("Dock")
        self.screen.click(COLUMN_LEFT + 60, sum(rows[1]) // 2)
        self.type_text("20240099")
        self.pick_first_row(rows[2])
        self.shot("wizard-wired-filled", self.window)
        self.wait_screen(self.submit_enabled, "the register button to enable", self.app)
        _, submit = self.footer_buttons()
        self.screen.click(*submit)
        h.poll_until(lambda: [c.get("serialNumber") for c in self.stored()] == ["20240099"], 15.0,
                     "the camera to be stored", context=self.app.report)
        record = self.stored()[0]
        self.assertEqual(record["displayName"], "Dock")
        self.assertEqual(record["cameraModel"], "KRT310")
        self.assertEqual(record["stableKey"], sim.stable_key(DEVICE[0]))
        self.wait_screen(lambda: self.dialog_bounds() is None, "the dialog to close", self.app)
        self.finish()


    def test_an_offline_registered_camera_is_reclaimed_by_its_serial(self):
        old = sim.wired_registration("reg_gate01", "Gate", "/dev/video9", "KRT510")
        old["serialNumber"] = "20240007"
        self.start_wizard_app([old])
        # The device may be the offline camera, so the wired reconnect
        # dialog offers it first; the operator closes it and claims the
        # registration from the wizard instead.
        self.dismiss_wired_reconnect_dialog()
        self.open_wizard()
        rows = self.fields(3)
        self.pick_first_row(rows[2])
        self.screen.click(COLUMN_LEFT + 60, sum(rows[1]) // 2)
        self.type_text("20240007")
        # The claim hides the name row: the serial number and the picker stay.
        self.fields(2)
        self.wait_screen(self.submit_enabled, "the reconnect button to enable", self.app)
        self.shot("wizard-claim", self.window)
        _, submit = self.footer_buttons()
        self.screen.click(*submit)
        self.app.wait_for_log("wired-reconnect-claim-result ok=true reason=ok regId=reg_gate01")
        self.wait_screen(lambda: self.dialog_bounds() is None, "the dialog to close", self.app)
        h.poll_until(lambda: [c.get("stableKey") for c in self.stored()] == [sim.stable_key(DEVICE[0])], 15.0,
                     "the registration bound to the device", context=self.app.report)
        record = self.stored()[0]
        self.assertEqual((record["registeredCameraId"], record["displayName"], record["cameraModel"]),
                         ("reg_gate01", "Gate", "KRT510"), "one record, its name and model kept")
        self.finish()

    def test_refusals_and_the_second_wireless_camera(self):
        wireless = {"registeredCameraId": "reg_wless01", "type": "wireless", "displayName": "TARK_PAVO01",
                    "nameUserEdited": False, "serialNumber": "51000001",
                    "stableKey": "wireless:ssid:TARK_PAVO01#sn:51000001", "rtspUrl": "rtsp://192.168.10.1/live",
                    "cameraModel": "KRT510", "createdAt": "2025-01-02T00:00:00Z"}
        self.start_wizard_app([wireless])
        self.open_wizard()
        rows = self.fields(3)
        self.pick_first_row(rows[2])
        # The wireless camera's serial number: taken.
        self.screen.click(COLUMN_LEFT + 60, sum(rows[1]) // 2)
        self.type_text("51000001")
        self.wait_screen(self.submit_enabled, "the register button to enable", self.app)
        _, submit = self.footer_buttons()
        self.screen.click(*submit)
        self.wait_screen(self.error_shown, "the refusal in the error line", self.app)
        self.shot("wizard-serial-taken", self.window)
        # Editing the serial clears it; a name of one dot is the registry's
        # to refuse, and typing it is not blocked.
        self.screen.click(COLUMN_LEFT + 200, sum(rows[1]) // 2)
        self.key("End")
        self.key("BackSpace")
        self.wait_screen(lambda: not self.error_shown(), "the error line to clear", self.app)
        self.type_text("2")
        self.screen.click(COLUMN_LEFT + 60, sum(rows[0]) // 2)
        self.type_text(".")
        self.screen.click(*submit)
        self.wait_screen(self.error_shown, "the refusal of the name", self.app)
        self.shot("wizard-name-refused", self.window)
        self.assertEqual([c["registeredCameraId"] for c in self.stored()], ["reg_wless01"])

        self.choose_wireless()
        notice = (COLUMN_LEFT, 300, COLUMN_RIGHT - COLUMN_LEFT, 400)
        self.wait_box(self.app, notice, WARNING_TEXT, "the notice that a wireless camera is registered")
        self.fields(2)  # name and serial number; no network picker or password
        self.assertFalse(self.submit_enabled())
        self.shot("wizard-second-wireless", self.window)
        self.finish()


SSID = "TARK_PAVO01"
NETWORKS = "Office:99:WPA2\nTARK_PAVO01:80:WPA2\nTARK_OTHER01:30:WPA2\n"


class WirelessWizardTest(WizardTestCase):
    """The PC linked to the camera simulator's namespace, with the fake
    nmcli; only under tests/sim/run-with-camera-network.sh."""

    def setUp(self):
        super().setUp()
        try:
            self.netns, _ = h.camera_namespace()
        except h.Unavailable as error:
            startup._namespace_skips.append(self.id())
            self.skipTest(str(error))

    def start_camera(self, association=""):
        state = h.FakeNmcli.associated(association)
        state["networks"] = NETWORKS
        self.nmcli = h.FakeNmcli(self.sandbox, state)
        self.camera = h.CameraSimulator(conn.CAMERA_SIM, self.sandbox, self.nmcli, ssid=SSID, model="KRT510")
        self.addCleanup(self.camera.stop)
        self.camera.start()

    def wireless_form(self):
        """Name, serial number, network picker and password once the scan
        has ended (the picker and the field are disabled while it runs)."""
        return self.fields(4)

    def connect_button(self, rows):
        bounds = self.dialog_bounds()
        green = runs(self.screen.grab(), COLUMN_LEFT + 60, rows[3][1], bounds[1] - 68, PRIMARY)
        return green[0] if green else None

    def submit(self):
        self.wait_screen(self.submit_enabled, "the register button to enable", self.app)
        _, submit = self.footer_buttons()
        self.screen.click(*submit)

    def wait_registered(self, serial):
        h.poll_until(lambda: [(c.get("type"), c.get("serialNumber")) for c in self.stored()]
                     == [("wireless", serial)], 20.0, "the wireless camera to be stored",
                     context=lambda: self.app.report() + "\n" + self.camera.report())
        self.wait_screen(lambda: self.dialog_bounds() is None, "the dialog to close", self.app)
        return self.stored()[0]

    def test_a_wireless_camera_registered_from_the_scan_through_the_join(self):
        self.start_camera()
        self.start_wizard_app([], devices=(), env=self.nmcli.environment())
        self.open_wizard()
        self.choose_wireless()
        rows = self.wireless_form()
        self.screen.click(COLUMN_LEFT + 60, sum(rows[1]) // 2)
        self.type_text("51000077")
        self.pick_first_row(rows[2])
        self.screen.click(COLUMN_LEFT + 60, sum(rows[3]) // 2)
        self.type_text("camera-pass")
        self.screen.click(COLUMN_LEFT + 60, sum(rows[1]) // 2)
        button = self.wait_screen(lambda: self.connect_button(rows), "the connect button to enable", self.app)
        self.shot("wizard-wireless-password", self.window)
        self.screen.click(COLUMN_LEFT + 60, sum(button) // 2)
        self.wait_screen(self.submit_enabled, "the join and the camera check", self.app)
        self.shot("wizard-wireless-joined", self.window)
        self.submit()
        record = self.wait_registered("51000077")
        self.assertEqual(record["cameraModel"], "KRT510")
        self.assertTrue(record["stableKey"].startswith("wireless:ssid:%s#sn:51000077" % SSID), record["stableKey"])
        calls = self.nmcli.calls()
        commands = [call["argv"] for call in calls]
        self.assertTrue(any("connect" in argv and SSID in argv for argv in commands), commands)
        self.assertFalse([call for call in calls if any("camera-pass" in arg for arg in call["argv"])],
                         "the password is never on a command line")
        handed = [call for call in calls if "camera-pass" in call.get("stdin", "")
                  or "camera-pass" in call.get("passwdFile", {}).get("content", "")]
        self.assertTrue(handed, "the typed password reaches the network manager: %r" % commands)
        self.assertNotIn("camera-pass", self.sandbox.log_text())
        self.finish()

    def silent_camera(self):
        """Something on the camera's HTTP port that takes the connection
        and never answers, in place of the simulator."""
        self.camera.stop()
        script = ("import socket, sys, time\n"
                  "s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
                  "s.bind(('%s', 80)); s.listen(8); print('ready', flush=True); time.sleep(600)\n" % h.CAMERA_ADDRESS)
        process = subprocess.Popen(["nsenter", "--net=" + self.netns, sys.executable, "-c", script],
                                   stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        self.addCleanup(lambda: (process.kill(), process.wait()))
        self.assertEqual(process.stdout.readline().strip(), b"ready")
        return process

    def test_a_joined_network_is_adopted_without_a_password(self):
        self.start_camera(association=SSID)
        self.start_wizard_app([], devices=(), env=self.nmcli.environment())
        self.open_wizard()
        self.choose_wireless()
        # Name, serial number and the picker; the password field is locked.
        rows = self.fields(3)
        self.screen.click(COLUMN_LEFT + 60, sum(rows[1]) // 2)
        self.type_text("51000078")
        # The joined network is chosen and checked: no password, no join.
        self.wait_screen(self.submit_enabled, "the adopted network's camera check", self.app)
        self.shot("wizard-wireless-adopted", self.window)
        self.assertFalse([call for call in self.nmcli.calls() if "connect" in call["argv"]])

        # A camera that takes the identity request and never answers: the
        # dialog waits; cancelling ends the check and registers nothing.
        silent = self.silent_camera()
        self.submit()
        time.sleep(1.0)
        self.assertFalse(self.submit_enabled(), "the button waits for the registry")
        self.shot("wizard-waiting", self.window)
        cancel, _ = self.footer_buttons()
        self.screen.click(*cancel)
        self.wait_screen(lambda: self.dialog_bounds() is None, "the dialog to close", self.app)
        silent.kill()
        silent.wait()
        self.camera.start()
        time.sleep(1.0)
        self.assertEqual(self.stored(), [])

        # Opened again, the camera answers.
        self.open_wizard()
        self.choose_wireless()
        rows = self.fields(3)
        self.screen.click(COLUMN_LEFT + 60, sum(rows[1]) // 2)
        self.type_text("51000078")
        self.submit()
        self.wait_registered("51000078")
        self.assertFalse([call for call in self.nmcli.calls() if "connect" in call["argv"]])
        self.finish()


if __name__ == "__main__":
    sys.exit(conn.main(__doc__))
