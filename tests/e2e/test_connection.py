#!/usr/bin/env python3
"""Camera connections end to end: the real binary on a PC linked to a
simulated wireless camera (tests/sim's pavo-camera-sim at the camera's
access-point address, HTTP on 80 and RTSP on 554, in a network namespace of
its own behind a veth), with the fake nmcli over /usr/bin, and the test
camera plug-in for the wired cameras. Runs only under the runner that makes
those namespaces:

    tests/sim/run-with-camera-network.sh python3 tests/e2e/test_connection.py \\
        --binary build/bin/pavo-camera-manager --camera-sim build/tests/sim/pavo-camera-sim \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so

Exit code 77 (skipped) outside it.
"""

import argparse
import hashlib
import json
import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import simcams  # noqa: E402
import test_dialogs as dialogs  # noqa: E402
import test_startup as startup  # noqa: E402

CAMERA_SIM = h.default_camera_simulator()

SSID = "TARK_PAVO01"
SERIAL = "SN0001"
REG_ID = "reg_wless001"
# What the camera manager gives a connection, with room for a loaded machine:
# the RTSP readiness window runs 30 s from its start.
READINESS_CAP_S = 30.0
PREVIEW_TIMEOUT = 60.0


def wireless_key(ssid, serial=SERIAL):
    return "wireless:ssid:%s#sn:%s" % (ssid, serial)


def wireless_preview_id(stable_key):
    return "cam_wireless_" + hashlib.sha256(stable_key.encode("utf-8")).hexdigest()[:12]


def wireless_registration(registered_id=REG_ID, ssid=SSID, serial=SERIAL, name=None, name_edited=False):
    return {"registeredCameraId": registered_id, "type": "wireless", "displayName": name or ssid,
            "nameUserEdited": name_edited, "serialNumber": serial, "stableKey": wireless_key(ssid, serial),
            "rtspUrl": "rtsp://%s/live" % h.CAMERA_ADDRESS, "cameraModel": "KRT510",
            "createdAt": "2025-01-02T00:00:00Z"}


PASSWORD = "pavocam2024"
PRIMARY_HOVER = (0x00, 0xC9, 0x90)


def items(message, event):
    """The {key: value} items of a camera manager line of that event ("key=
    value" and "key=value" alike, quotes taken off), None for another line."""
    if message != event and not message.startswith(event + " "):
        return None
    tokens = message[len(event):].split()
    values = {}
    index = 0
    while index < len(tokens):
        token = tokens[index]
        if token.endswith("=") and index + 1 < len(tokens):
            values[token[:-1]] = tokens[index + 1].strip('"')
            index += 2
            continue
        if "=" in token:
            key, value = token.split("=", 1)
            values[key] = value.strip('"')
        index += 1
    return values


class EventNeedle:
    """A needle for the log waits: a line of the event whose items hold
    the wanted values."""

    def __init__(self, event, wanted):
        self.event, self.wanted = event, wanted
        self.pattern = "%s %r" % (event, wanted)

    def search(self, message):
        values = items(message, self.event)
        if values is None:
            return None
        return True if all(values.get(key) == value for key, value in self.wanted.items()) else None


class ConnectionTestCase(simcams.CameraTestCase):
    """One wireless camera, single layout: the slot's tile spans the grid."""

    def setUp(self):
        super().setUp()
        try:
            h.camera_namespace()
        except h.Unavailable as error:
            startup._namespace_skips.append(self.id())
            self.skipTest(str(error))

    def start_camera(self, association=SSID, **control):
        """The PC's Wi-Fi (associated with `association`, none when empty)
        and the camera, serving by default."""
        self.nmcli = h.FakeNmcli(self.sandbox, h.FakeNmcli.associated(association))
        control.setdefault("ssid", SSID)
        self.camera = h.CameraSimulator(CAMERA_SIM, self.sandbox, self.nmcli, **control)
        self.addCleanup(self.camera.stop)
        self.camera.start()
        return self.camera

    def launch_app(self):
        app, window = self.launch_with_cameras(env=self.nmcli.environment())
        self.app = app
        return app, window

    def report(self):
        return self.app.report() + "\n" + self.camera.report()

    def tile(self):
        return simcams.cell_box(1, "single")

    def events(self, event, after=0, /, **wanted):
        needle = EventNeedle(event, wanted)
        return [line for line in self.sandbox.log()[after:] if needle.search(line.message)]

    def wait_event(self, event, after=0, /, **wanted):
        return self.wait_next(self.app, EventNeedle(event, wanted), after, simcams.MANAGER_LOG_TIMEOUT)

    def wait_modal(self, shown=True):
        """Waits for a modal dialog to dim the page (or for the dim to go),
        looking at a spot of the empty grid left of any tile's content."""
        spot = (60, 300)
        background = (0x1F, 0x23, 0x27)

        def dimmed():
            return dialogs.near(self.screen.grab(*spot, 1, 1).pixel(*spot), background) != shown
        h.poll_until(dimmed, simcams.SCREEN_TIMEOUT, "a modal dialog to %s" % ("open" if shown else "close"),
                     interval=0.2, context=self.report, abort=self.app.exit_reason)
        # Past the opening or closing transition.
        self.wait_still((DIALOG_LEFT - 40, 0, 420 + 80, simcams.WINDOW_H))

    def wait_still(self, area):
        """Waits until the area looks the same in two grabs 0.2 s apart."""
        def still():
            first = self.screen.grab(*area).rgb
            time.sleep(0.2)
            return self.screen.grab(*area).rgb == first
        h.poll_until(still, simcams.SCREEN_TIMEOUT, "the screen to settle", interval=0.05, context=self.report,
                     abort=self.app.exit_reason)

    type_text = dialogs.DialogTestCase.type_text
    key = dialogs.DialogTestCase.key

    def filled_button(self, area):
        """The centre of a button filled in the primary colour (or its hover
        shade) in the area (x, y, width, height), or None: a rectangle about
        32 to 36 px high, not a spinner's ring or a link's text."""
        image = self.screen.grab(*area)
        boxes = [box for box in (dialogs.colour_box(image, area, fill, step=2) for fill in (dialogs.PRIMARY, PRIMARY_HOVER))
                 if box]
        if not boxes:
            return None
        x0, y0 = min(b[0] for b in boxes), min(b[1] for b in boxes)
        x1, y1 = max(b[2] for b in boxes), max(b[3] for b in boxes)
        middle = (y0 + y1) / 2
        filled = all(any(dialogs.near(image.pixel(x, middle), fill) for fill in (dialogs.PRIMARY, PRIMARY_HOVER))
                     for x in (x0 + 3, x1 - 3))
        return ((x0 + x1) / 2, middle) if filled and x1 - x0 >= 60 and 20 <= y1 - y0 <= 48 else None

    def wifi_button(self):
        """The tile's "connect to camera Wi-Fi" button, which a failed
        wireless tile shows in the middle of its video area."""
        surface = simcams.tile_surface(self.tile())
        return self.filled_button((int(surface.x), int(surface.y), int(surface.width), int(surface.height)))

    def wait_wifi_button(self, timeout=simcams.SCREEN_TIMEOUT):
        try:
            return h.poll_until(self.wifi_button, timeout, "the tile's camera Wi-Fi button", interval=0.25,
                                context=self.report, abort=self.app.exit_reason)
        except h.WaitTimeout:
            self.shot("no-wifi-button", None)
            raise

    def wait_live(self, live=True, timeout=PREVIEW_TIMEOUT):
        """Waits for the slot's tile to show the camera's picture, or none."""
        self.wait_picture(self.app, self.tile(), "16:9" if live else None, "the wireless slot", timeout)


class WirelessPreviewTest(ConnectionTestCase):
    def start_slot_camera(self, registration=None, association=SSID, **control):
        self.registration = registration or wireless_registration()
        self.preview_id = wireless_preview_id(self.registration["stableKey"])
        simcams.write_settings(self.sandbox, [self.registration], slot_1=REG_ID, layout="single")
        self.start_camera(association, **control)
        self.launch_app()

    def test_slot_camera_is_probed_and_previewed(self):
        self.start_slot_camera()
        self.wait_event("wireless-rtsp-probe", previewId=self.preview_id, regId=REG_ID, ssid=SSID,
                        ready="true", detail="ok-200")
        self.wait_event("wireless-preview-start", reason="activate-wireless", previewId=self.preview_id)
        self.wait_live()
        self.shot("previewed", None)

    def test_refused_rtsp_is_probed_until_the_cap_and_back_after_the_tiles_reconnect(self):
        self.start_slot_camera(rtsp="refuse")
        opened = self.wait_event("wireless-rtsp-probe-wait", previewId=self.preview_id, reset="true")
        # The tile shows its failure, with the Wi-Fi button, only once the
        # readiness window has run out.
        self.wait_wifi_button(timeout=READINESS_CAP_S + 30)
        failed_at = time.time()
        expiry = self.wait_event("wireless-rtsp-probe-fail", previewId=self.preview_id, reason="cap")
        self.assertGreaterEqual(expiry.epoch_ms() - opened.epoch_ms(), READINESS_CAP_S * 1000 - 20, self.report())
        self.assertGreaterEqual(failed_at * 1000 - opened.epoch_ms(), READINESS_CAP_S * 1000 - 20, self.report())
        probes = self.events("wireless-rtsp-probe", previewId=self.preview_id, detail="refused")
        stamps = [line.epoch_ms() for line in probes if line.epoch_ms() <= expiry.epoch_ms()]
        gaps = sorted(b - a for a, b in zip(stamps, stamps[1:]))
        self.assertGreaterEqual(len(gaps), 10, self.report())
        # 750 ms between a refusal and the next probe; a loaded machine may
        # stretch some, never shorten them.
        self.assertGreaterEqual(gaps[0], 700, gaps)
        self.assertLessEqual(gaps[len(gaps) // 2], 1500, gaps)
        self.shot("failed", None)

        self.camera.control(rtsp="serve")
        mark = self.mark()
        self.screen.click(*self.wifi_button())
        self.wait_event("wireless-wifi-cta-preview-retry", mark, regId=REG_ID, why="link-ok")
        self.wait_event("wireless-rtsp-probe", mark, previewId=self.preview_id, ready="true")
        self.wait_live()

    def test_association_dropped_and_back_restarts_the_preview_after_the_settle(self):
        self.start_slot_camera()
        self.wait_live()
        self.camera.control(association="none")
        self.camera.wait_for("link down")
        self.wait_live(False)
        mark = self.mark()
        self.camera.control(association=SSID)
        back_at = time.time()
        restart = self.wait_event("wireless-preview-start", mark, reason="association-reconnect",
                                  previewId=self.preview_id, regId=REG_ID)
        # The association is seen at a status refresh; the restart waits
        # for it to settle (1 s from then).
        latched = self.events("wireless-association-reconnect-latched", mark, reason="settle-left")
        self.assertTrue(latched, self.report())
        settle_left = int(items(latched[0].message, "wireless-association-reconnect-latched")["settleLeftMs"])
        self.assertGreaterEqual(restart.epoch_ms() - latched[0].epoch_ms(), settle_left - 20, self.report())
        self.assertGreaterEqual(restart.epoch_ms() - back_at * 1000, 1000 - 20, self.report())
        self.wait_event("wireless-rtsp-probe", mark, previewId=self.preview_id, ready="true")
        self.wait_live()

    def test_new_network_name_from_the_camera_moves_identity_and_preview_id(self):
        # A name the operator did not give and that is no network name: the
        # camera's own network name is asked for once it streams.
        old = wireless_registration(name="Yard camera")
        self.start_slot_camera(old, association=SSID, ssid="TARK_PAVO02")
        new_key = wireless_key("TARK_PAVO02")
        new_preview_id = wireless_preview_id(new_key)
        self.wait_event("wireless identity from SSID", registeredCameraId=REG_ID, name="TARK_PAVO02",
                        stableKey=new_key)
        self.camera.wait_for("http path=/httpapi/wifi")

        def stored():
            mirror = os.path.join(self.sandbox.config, "PAVO", "CameraManager", "settings.json")
            try:
                with open(mirror, encoding="utf-8") as handle:
                    cameras = json.load(handle).get("registeredCameras", [])
            except (OSError, ValueError):
                return None
            found = [c for c in cameras if c.get("registeredCameraId") == REG_ID]
            return found[0] if found and found[0].get("stableKey") == new_key else None
        record = h.poll_until(stored, simcams.MANAGER_LOG_TIMEOUT, "the stored registration to follow the name",
                              context=self.report)
        self.assertEqual(record.get("displayName"), "TARK_PAVO02")

        # The camera's network now carries the new name; the PC follows it.
        mark = self.mark()
        self.camera.control(association="TARK_PAVO02")
        self.wait_event("wireless-rtsp-probe", mark, previewId=new_preview_id, ready="true")
        self.wait_live()
        self.assertEqual(self.events("wireless-preview-start", mark, previewId=self.preview_id), [], self.report())

    def test_wifi_button_asks_for_the_password_and_joins_through_nmcli(self):
        self.start_slot_camera(association="")
        button = self.wait_wifi_button(timeout=READINESS_CAP_S + 30)
        self.shot("not-joined", None)
        mark = self.mark()
        self.screen.click(*button)
        self.wait_event("wireless-wifi-cta-password-required", mark, regId=REG_ID, ssid=SSID, why="link-down")
        # The dialog (360 px wide, centred) gives its password field the
        # focus, which draws the field's left edge in the primary colour.
        field_edge = (470, 395, 30, 30)
        h.poll_until(lambda: dialogs.colour_box(self.screen.grab(*field_edge), field_edge, dialogs.PRIMARY, step=1),
                     simcams.SCREEN_TIMEOUT, "the password dialog with its focused field", interval=0.2,
                     context=self.report)
        self.shot("password-dialog", None)
        self.type_text(PASSWORD)
        self.key("Return")
        joins = h.poll_until(lambda: [c for c in self.nmcli.calls() if "connect" in c["argv"] and SSID in c["argv"]],
                             simcams.MANAGER_LOG_TIMEOUT, "the join through nmcli", context=self.report)
        self.assertIn(PASSWORD, joins[0]["stdin"] + joins[0].get("passwdFile", {}).get("content", ""))
        self.wait_event("wireless-wifi-reconnect-ok", mark, regId=REG_ID, why="http-ready")
        self.wait_live()
        for call in self.nmcli.calls():
            self.assertFalse(any(PASSWORD in argument for argument in call["argv"]), call["argv"])
        self.assertNotIn(PASSWORD, self.sandbox.log_text())
        self.assertFalse(any(PASSWORD in text for text in self.sandbox.outputs()))


WIRED = ("/dev/video3", "PAVO KRT310", simcams.CAPS_720P)
WIRED_REG_ID = "reg_wired001"
DIALOG_LEFT = (simcams.WINDOW_W - 420) // 2
DIALOG_SURFACE = (0x27, 0x2A, 0x2D)
COMBO_FILL = (0x36, 0x3A, 0x3F)


class WiredReconnectTest(ConnectionTestCase):
    def setUp(self):
        super().setUp()
        # No wireless camera here: the PC's Wi-Fi is on and on no network.
        self.nmcli = h.FakeNmcli(self.sandbox, h.FakeNmcli.associated(""))

    def report(self):
        return self.app.report()

    def dialog_box(self):
        """(top, bottom) of the centred dialog, Theme.dialogWidth (420 px)
        wide, by its surface colour in a column just inside its left edge."""
        column = self.screen.grab(DIALOG_LEFT + 2, 0, 1, simcams.WINDOW_H)
        rows = [y for y in range(simcams.WINDOW_H) if dialogs.near(column.pixel(DIALOG_LEFT + 2, y), DIALOG_SURFACE, 3)]
        return (rows[0], rows[-1]) if rows else None

    def find_combo(self, top, bottom):
        """The middle of the dialog's device combo box: the one run of its
        raised fill 28 to 40 px high in a column near the content's left."""
        x = DIALOG_LEFT + 25
        column = self.screen.grab(x, top, 1, bottom - top)
        run = []
        for y in range(top, bottom):
            if dialogs.near(column.pixel(x, y), COMBO_FILL, 4):
                run.append(y)
                continue
            if 28 <= len(run) <= 40:
                return (simcams.WINDOW_W / 2, (run[0] + run[-1]) / 2)
            run = []
        return None

    def pair_through_dialog(self, mark, through_refresh=False):
        """Waits for the automatic prompt after `mark`, chooses the device
        for the camera in the dialog, as an operator would, and connects.
        through_refresh: only once a later device list has offered the
        device again."""
        prompt = self.wait_event("wired-reconnect-auto-prompt", mark)
        if through_refresh:
            after = [line.raw for line in self.sandbox.log()].index(prompt.raw) + 1
            self.wait_event("wired-reconnect-candidate", after, stableKey=simcams.stable_key(WIRED[0]))
        self.wait_modal()
        top, bottom = h.poll_until(self.dialog_box, simcams.SCREEN_TIMEOUT, "the reconnect dialog",
                                   context=self.report)
        combo = h.poll_until(lambda: self.find_combo(top, bottom), simcams.SCREEN_TIMEOUT,
                             "the reconnect dialog's device choice", context=self.report)
        self.shot("reconnect-dialog", None)
        # The list opens below the combo box on "none"; the device is the
        # next entry.
        below = (DIALOG_LEFT, int(combo[1]) + 20, 420, 60)
        closed = self.screen.grab(*below).rgb
        self.screen.click(*combo)
        h.poll_until(lambda: self.screen.grab(*below).rgb != closed, simcams.SCREEN_TIMEOUT,
                     "the device list to open", interval=0.1, context=self.report)
        self.wait_still(below)
        self.key("Down")
        self.key("Return")
        footer = (simcams.WINDOW_W // 2 + 60, bottom - 60, DIALOG_LEFT + 420 - simcams.WINDOW_W // 2 - 60, 60)
        connect = h.poll_until(lambda: self.filled_button(footer), simcams.SCREEN_TIMEOUT,
                               "the reconnect dialog's Connect button to be enabled", context=self.report)
        self.shot("reconnect-chosen", None)
        self.screen.click(*connect)
        self.wait_event("wired-reconnect-claim-result", mark, ok="true", regId=WIRED_REG_ID)
        self.wait_modal(False)

    def test_replugged_wired_camera_is_offered_once_and_paired_through_the_dialog(self):
        simcams.write_settings(self.sandbox, [simcams.wired_registration(WIRED_REG_ID, "Line A", WIRED[0], "KRT310")],
                               slot_1=WIRED_REG_ID, layout="single")
        self.cameras.plug(*WIRED)
        self.launch_app()
        # Every wired registration starts offline: the device found at
        # start-up is offered for pairing too.
        self.pair_through_dialog(0)
        self.wait_live()
        self.shot("paired", None)

        self.cameras.unplug(WIRED[0])
        self.wait_live(False)
        mark = self.mark()
        self.cameras.plug(*WIRED)
        self.pair_through_dialog(mark, through_refresh=True)
        self.wait_live()
        # The device was offered again by a later device list while the
        # dialog stood open; the dialog was asked for once.
        self.assertEqual(len(self.events("wired-reconnect-auto-prompt", mark)), 1, self.report())


def main(doc=__doc__):
    """Runs the cases of the calling script (its doc string describes them)
    with the camera simulator that --camera-sim names."""
    global CAMERA_SIM
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0], add_help=False)
    parser.add_argument("--camera-sim", default=CAMERA_SIM)
    args, rest = parser.parse_known_args()
    CAMERA_SIM = os.path.abspath(args.camera_sim)
    sys.argv = [sys.argv[0]] + rest
    return simcams.run(doc)


if __name__ == "__main__":
    sys.exit(main())
