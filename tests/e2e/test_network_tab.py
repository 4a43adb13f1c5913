#!/usr/bin/env python3
"""The settings drawer's network sections in the real binary with a
wireless camera: the camera simulator (tests/sim's pavo-camera-sim) at the
camera's access-point address and the fake nmcli, in the namespaces that
tests/sim/run-with-camera-network.sh makes. A confirmed channel change sends
the camera's network form and then the restart request, and the camera
stays registered; one that the camera fails after the drawer was closed is
told by the main page's notice; a confirmed network-name change sends the
form and the restart too and unregisters the camera, which the main page's
notice tells, and the registration dialog then registers it again under
its new name; the
channel congestion dialog shows the PC's survey, then keeps its table under
the texts of an empty and of a failed survey.

    tests/sim/run-with-camera-network.sh python3 tests/e2e/test_network_tab.py \\
        --binary build/bin/pavo-camera-manager --camera-sim build/tests/sim/pavo-camera-sim \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so

The sections are found on the screen: the device tab is wheeled to its end,
where the channel list, the channel's apply button, the name field and the
name's apply button are the last four 34 px boxes of the drawer's column
(raised, or primary for an enabled button).
E2E_SCREENSHOT_DIR, when set, receives a PNG of each state;
E2E_DRAWER_LANGUAGE ("en" unless set: "ko", "en" or "ja") is the interface
language.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import simcams as sim  # noqa: E402
import test_connection as conn  # noqa: E402
import test_dialogs as dialogs  # noqa: E402
import test_settings_drawer as drawer  # noqa: E402
import test_wizard as wizard  # noqa: E402

LANGUAGE = drawer.LANGUAGE
PRIMARY = (0x00, 0xB2, 0x80)
SURFACE_RAISED = (0x36, 0x3A, 0x3F)
DANGER_TEXT = (0xFF, 0x6F, 0x6F)
TEXT_PRIMARY = (0xFF, 0xFF, 0xFF)
COLUMN = drawer.COLUMN

CHANNEL = 6
NEW_SUFFIX = "PAVOCAM02"
NEW_SSID = "TARK_" + NEW_SUFFIX
# The serial number field takes digits only.
NEW_SERIAL = "51000091"
# The centred confirmations, left of the drawer's column.
CONFIRM_AREA = (sim.WINDOW_W // 2 - 220, 150, 440, 500)

# The collapsed side panel's pull tab at the window's left edge.
PULL_TAB = (11, sim.WINDOW_H // 2 + 28)
# The congestion dialog, 680 x 604 and centred in the 1280 x 800 window.
CONGESTION = (300, 98, 680, 604)
HEADER_HEIGHT = 52
# Access points the PC hears: 3 on channel 1, 6 on channel 6, 9 on channel
# 11, drawn with the low, medium and high colours.
LEVEL_COLOURS = {1: (0x65, 0xB9, 0x50), 6: (0xD6, 0xA1, 0x00), 11: (0xF2, 0x7A, 0x1A)}
SURVEY_COUNTS = {1: 3, 6: 6, 11: 9}


def survey_rows():
    lines = []
    for channel, count in sorted(SURVEY_COUNTS.items()):
        for index in range(count):
            bssid = "02\\:00\\:00\\:00\\:%02X\\:%02X" % (channel, index)
            lines.append("%d:Net-%d-%d:%s" % (channel, channel, index, bssid))
    return "\n".join(lines) + "\n"


def runs(image, x, y0, y1, colours, minimum, maximum, tolerance=6):
    """The vertical runs, as (top, bottom), down the column x whose pixels
    are near one of the colours and that are minimum..maximum px long."""
    found, start = [], None
    for y in range(y0, y1):
        inside = any(dialogs.near(image.pixel(x, y), colour, tolerance) for colour in colours)
        if inside and start is None:
            start = y
        elif not inside and start is not None:
            if minimum <= y - start <= maximum:
                found.append((start, y))
            start = None
    return found


class NetworkTabTestCase(conn.ConnectionTestCase, drawer.DrawerTestCase, wizard.WizardTestCase):
    def start_camera(self, association=conn.SSID, state=None, **control):
        super().start_camera(association, **control)
        if state:
            self.nmcli.update(state=state)
        return self.camera

    def start_with_drawer(self, **control):
        registration = conn.wireless_registration()
        sim.write_settings(self.sandbox, [registration], slot_1=conn.REG_ID, layout="single", language=LANGUAGE)
        control.setdefault("channel", CHANNEL)
        state = control.pop("state", None)
        self.start_camera(state=state, **control)
        app, window = self.launch_app()
        self.window = window
        self.wait_live()
        mark = self.camera.mark()
        self.open_drawer(app, 1, "single")
        self.camera.wait_for("http path=/httpapi/wifi", after=mark)
        return app, window

    # ------------------------------------------------------------ the sections on the screen

    def network_controls(self, app, enabled=None):
        """Wheels the device tab to its end (a drag does not move it) and
        gives the channel list, the channel's apply button, the name field
        and the name's apply button as (top, bottom), once they stand still
        (and, when `enabled` is an (index, bool) pair, once that button is
        enabled or not), with the pointer moved off them."""
        x = COLUMN[1] - 60
        self.screen.wheel((COLUMN[0] + COLUMN[1]) // 2, sim.WINDOW_H - 200, -30)
        self.screen.move(drawer.PANEL_X + 4, sim.WINDOW_H - 40)

        def measure():
            return runs(self.screen.grab(), x, sim.HEADER_HEIGHT + 60, sim.WINDOW_H - 4,
                        (SURFACE_RAISED, PRIMARY), 30, 38)[-4:]

        def still():
            first = measure()
            time.sleep(0.3)
            if len(first) != 4 or measure() != first:
                return None
            if enabled is not None and self.enabled(first[enabled[0]]) != enabled[1]:
                return None
            return first
        what = "the network sections" if enabled is None else \
            "button %d of the network sections to be %s" % (enabled[0], "enabled" if enabled[1] else "disabled")
        return self.wait_screen(still, what, app)

    def enabled(self, box):
        return dialogs.near(self.screen.grab().pixel(COLUMN[1] - 60, (box[0] + box[1]) // 2), PRIMARY, 8)

    def confirm(self, app, shot, closes=True):
        """Confirms the open change dialog with its primary button, whose box
        it returns. closes False: another dialog takes its place, so there is
        no moment without one to wait for."""
        accept = self.confirm_button(app)
        self.shot(shot, self.window)
        self.screen.click(*dialogs.centre(accept))
        if closes:
            self.wait_box(app, CONFIRM_AREA, PRIMARY, "the confirmation to close", present=False)
        return accept

    def confirm_button(self, app):
        def still():
            first = dialogs.colour_box(self.screen.grab(), CONFIRM_AREA, PRIMARY)
            time.sleep(0.3)
            return first if first and dialogs.colour_box(self.screen.grab(), CONFIRM_AREA, PRIMARY) == first else None
        return self.wait_screen(still, "the confirmation's primary button", app)

    def confirm_next_channel(self, app, controls, shots):
        """Picks the channel after the camera's (the list opens on the
        camera's own; one down is the next one), applies and confirms it;
        gives the camera's log mark from before the apply."""
        self.screen.click((COLUMN[0] + COLUMN[1]) // 2, sum(controls[0]) // 2)
        time.sleep(0.6)
        self.shot(shots + "list", self.window)
        self.key("Down")
        self.key("Return")
        controls = self.network_controls(app, enabled=(1, True))
        mark = self.camera.mark()
        self.screen.click((COLUMN[0] + COLUMN[1]) // 2, sum(controls[1]) // 2)
        self.confirm(app, shots + "confirm")
        return mark

    def posts(self, after):
        return [line.split(" body=", 1) for line in self.camera.lines()[after:] if line.startswith("post path=")]

    def wait_form_and_restart(self, after, form):
        """The network form, then the restart request, as the camera saw them."""
        self.camera.wait_for("post path=/httpapi/system", after=after, timeout=30.0)
        self.assertEqual(self.posts(after), [["post path=/wifi.esp", form],
                                             ["post path=/httpapi/system", '{"cmd":"reboot"}']])

    # ------------------------------------------------------------ the congestion dialog

    def congestion_open(self):
        """The dialog's frame: its surface along the left edge below the header."""
        image = self.screen.grab()
        x, y = CONGESTION[0] + 4, CONGESTION[1] + HEADER_HEIGHT + 8
        return dialogs.near(image.pixel(x, y), (0x27, 0x2A, 0x2D), 4) and \
            dialogs.near(image.pixel(x, CONGESTION[1] + CONGESTION[3] - 8), (0x27, 0x2A, 0x2D), 4)

    def open_congestion(self, app, controls):
        """Clicks "Open": the text at the right end of the first row above the
        channel section that has light text there."""
        image = self.screen.grab()
        found = None
        for y in range(controls[0][0] - 40, sim.HEADER_HEIGHT + 40, -1):
            if any(dialogs.near(image.pixel(x, y), TEXT_PRIMARY, 40) for x in range(COLUMN[1] - 48, COLUMN[1] - 12)):
                found = y
            elif found is not None and found - y > 8:
                break
        self.assertIsNotNone(found, "the congestion entry's button")
        self.screen.click(COLUMN[1] - 30, found + 4)
        self.wait_screen(self.congestion_open, "the congestion dialog", app)

    def level_rows(self):
        """{channel: centre y} of the table lines whose dots are filled with a
        level colour, looking across the congestion column."""
        x0, y0, width, height = CONGESTION
        image = self.screen.grab(x0, y0, width, height)
        found = {}
        for channel, colour in LEVEL_COLOURS.items():
            ys = [y for y in range(y0 + HEADER_HEIGHT + 36, y0 + height - 80, 1)
                  if any(dialogs.near(image.pixel(x, y), colour, 8) for x in range(x0 + 100, x0 + width - 120, 2))]
            if ys:
                found[channel] = (min(ys) + max(ys)) / 2
        return found

    def table_filled(self):
        rows = self.level_rows()
        return rows if set(rows) == set(SURVEY_COUNTS) else None

    def error_line(self):
        """The danger-coloured text above the table, as its (left, right)."""
        x0, y0, width, _ = CONGESTION
        area = (x0 + 16, y0 + HEADER_HEIGHT + 12, width - 32, 50)
        box = dialogs.colour_box(self.screen.grab(), area, DANGER_TEXT, 12, step=1)
        return (box[0], box[2]) if box else None

    def refresh(self):
        """The header's refresh button, left of the close button."""
        x0, y0, width, _ = CONGESTION
        self.screen.click(x0 + width - 16 - 32 - 8 - 24, y0 + HEADER_HEIGHT // 2)


class ChannelChangeTest(NetworkTabTestCase):
    def test_confirmed_channel_change_sends_the_form_then_the_restart(self):
        app, window = self.start_with_drawer()
        controls = self.network_controls(app)
        self.assertFalse(self.enabled(controls[1]), "the camera's own channel is no change")
        self.shot("network-sections", window)
        mark = self.confirm_next_channel(app, controls, "channel-")
        self.wait_form_and_restart(mark, "id=wifi-settings&input-channel=%d" % (CHANNEL + 1))
        # The new channel is the current one now: nothing left to apply, and
        # the camera keeps its registration.
        self.network_controls(app, enabled=(1, False))
        self.shot("channel-applied", window)
        self.assertEqual([c["registeredCameraId"] for c in self.stored()], [conn.REG_ID])
        self.close_and_wait(app, window, 0)


class ChangeEndsUnseenTest(NetworkTabTestCase):
    def test_a_change_that_fails_after_the_drawer_closed_is_told_on_the_main_page(self):
        # The camera answers the network form with 500 after 1.5 s; the
        # operator closes the drawer by its header while "Applying…" shows.
        app, window = self.start_with_drawer(formStatus=500, formDelay=1500)
        mark = self.confirm_next_channel(app, self.network_controls(app), "unseen-channel-")
        self.camera.wait_for("post path=/wifi.esp", after=mark)
        self.close_drawer(app)
        self.shot("unseen-drawer-closed", window)
        # The main page tells how the change ended, and the camera was asked
        # for nothing more: no restart follows a failed change.
        ok = self.confirm_button(app)
        self.shot("unseen-channel-failed-notice", window)
        self.assertEqual(self.posts(mark), [["post path=/wifi.esp",
                                             "id=wifi-settings&input-channel=%d" % (CHANNEL + 1)]])
        self.screen.click(*dialogs.centre(ok))
        self.wait_box(app, CONFIRM_AREA, PRIMARY, "the notice to close", present=False)
        self.assertEqual([c["registeredCameraId"] for c in self.stored()], [conn.REG_ID])
        self.close_and_wait(app, window, 0)


class NameChangeTest(NetworkTabTestCase):
    def test_confirmed_name_change_unregisters_and_the_new_name_registers(self):
        app, window = self.start_with_drawer()
        controls = self.network_controls(app)
        self.assertFalse(self.enabled(controls[3]), "the camera's own name is no change")
        self.screen.click((COLUMN[0] + COLUMN[1]) // 2, sum(controls[2]) // 2)
        self.key("End")
        for _ in range(len(conn.SSID)):
            self.key("BackSpace")
        self.type_text(NEW_SUFFIX)
        controls = self.network_controls(app, enabled=(3, True))
        self.shot("name-typed", window)
        mark = self.camera.mark()
        self.screen.click((COLUMN[0] + COLUMN[1]) // 2, sum(controls[3]) // 2)
        # The confirmation says the camera will be unregistered; its OK
        # closes it, and once the camera has taken the name the main page's
        # notice stands where it stood.
        accept = self.confirm(app, "name-confirm", closes=False)
        self.wait_form_and_restart(mark, "id=wifi-settings&inputSsid=" + NEW_SUFFIX)
        # Unregistered at once, and stored so.
        h.poll_until(lambda: self.stored() == [], 20.0, "the camera to be unregistered",
                     context=lambda: app.report() + "\n" + self.camera.report())

        def notice_button():
            box = self.confirm_button(app)
            return box if box and box != accept else None
        ok = self.wait_screen(notice_button, "the notice to register the camera again", app)
        self.shot("name-notice", window)
        self.screen.click(*dialogs.centre(ok))
        self.wait_box(app, CONFIRM_AREA, PRIMARY, "the notice to close", present=False)
        self.shot("name-applied", window)

        # The camera comes back under its new name, which the PC's scan
        # offers; the PC has left the old network. The operator opens the
        # side panel by its pull tab and registers the camera again.
        self.camera.control(ssid=NEW_SSID)
        self.nmcli.update(state=dict(h.FakeNmcli.associated(""),
                                     networks="Office:99:WPA2\n%s:80:WPA2\nTARK_OTHER01:30:WPA2\n" % NEW_SSID))
        self.screen.click(*PULL_TAB)
        self.open_wizard()
        self.choose_wireless()
        rows = self.fields(4)
        self.screen.click(wizard.COLUMN_LEFT + 60, sum(rows[1]) // 2)
        self.type_text(NEW_SERIAL)
        self.pick_first_row(rows[2])
        self.screen.click(wizard.COLUMN_LEFT + 60, sum(rows[3]) // 2)
        self.type_text("camera-pass")
        self.screen.click(wizard.COLUMN_LEFT + 60, sum(rows[1]) // 2)
        button = self.wait_screen(lambda: self.connect_button(rows), "the connect button to enable", self.app)
        self.shot("wizard-renamed-network", self.window)
        self.screen.click(wizard.COLUMN_LEFT + 60, sum(button) // 2)
        self.wait_screen(self.submit_enabled, "the join and the camera check", self.app)
        self.submit()
        h.poll_until(lambda: len(self.stored()) == 1, 20.0, "the camera to be stored again",
                     context=lambda: self.app.report() + "\n" + self.camera.report())
        record = self.stored()[0]
        self.assertEqual(record["stableKey"], conn.wireless_key(NEW_SSID, NEW_SERIAL), record)
        self.assertTrue(any("connect" in call["argv"] and NEW_SSID in call["argv"] for call in self.nmcli.calls()))
        self.wait_screen(lambda: self.dialog_bounds() is None, "the dialog to close", self.app)
        self.close_and_wait(self.app, self.window, 0)

    # The wizard's helpers read the new application as self.app.
    def connect_button(self, rows):
        return wizard.WirelessWizardTest.connect_button(self, rows)

    def submit(self):
        return wizard.WirelessWizardTest.submit(self)


class CongestionDialogTest(NetworkTabTestCase):
    def test_survey_rows_then_an_empty_and_a_failing_survey(self):
        app, window = self.start_with_drawer(state={"channels": survey_rows()})
        controls = self.network_controls(app)
        self.open_congestion(app, controls)
        # One line per channel: the three channels the PC hears carry their
        # level's colour, five lines apart from each other.
        rows = self.wait_screen(self.table_filled, "the survey's rows in the table", app)
        self.assertLess(rows[1], rows[6])
        self.assertLess(rows[6], rows[11])
        self.assertAlmostEqual(rows[6] - rows[1], rows[11] - rows[6], delta=3)
        self.assertTrue(5 * 30 - 3 <= rows[6] - rows[1] <= 5 * 36 + 3, rows)
        self.assertIsNone(self.error_line())
        self.shot("congestion-filled", window)

        # A survey that hears nothing keeps the last table under its text.
        calls = len(self.nmcli.calls())
        self.nmcli.update(state={"channels": ""})
        self.refresh()
        empty = self.wait_screen(self.error_line, "the empty survey's text", app)
        self.assertGreater(len(self.nmcli.calls()), calls)
        self.assertEqual(set(self.level_rows()), set(SURVEY_COUNTS))
        self.shot("congestion-empty", window)

        # A survey the tool fails shows its own text, the table still kept.
        self.nmcli.update(rules=[{"match": ["CHAN,SSID,BSSID"], "stderr": "Error: scan failed.\n", "exit": 10,
                                  "times": 1}])
        self.refresh()
        failed = self.wait_screen(lambda: (lambda line: line if line and line != empty else None)(self.error_line()),
                                  "the failed survey's text", app)
        self.assertEqual(self.nmcli.rules()[0]["times"], 0, "the failing answer was used")
        self.assertNotEqual(failed, empty)
        self.assertEqual(set(self.level_rows()), set(SURVEY_COUNTS))
        self.shot("congestion-failed", window)
        self.key("Escape")
        self.wait_screen(lambda: not self.congestion_open(), "the congestion dialog to close", app)
        self.close_and_wait(app, window, 0)


if __name__ == "__main__":
    sys.exit(conn.main(__doc__))
