#!/usr/bin/env python3
"""The settings drawer of the real binary with test cameras: it opens from a
tile's settings button and binds the camera settings service to that
camera, and the recording tab's output profile and video quality are stored
for the camera, for its slot or globally, survive a restart and are what
the camera's next recording uses.

    python3 tests/e2e/test_settings_drawer.py --binary build/bin/pavo-camera-manager \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so \\
        DrawerOpensTest RecordingChoicesTest
    tests/sim/run-with-camera-network.sh python3 tests/e2e/test_settings_drawer.py \\
        --binary build/bin/pavo-camera-manager --camera-sim build/tests/sim/pavo-camera-sim \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so WirelessDrawerTest

The drawer is found on the screen: its panel is the right 360 px of the
video area, and its combo boxes are the raised-surface boxes of its column.
E2E_SCREENSHOT_DIR, when set, receives a PNG of each state;
E2E_DRAWER_LANGUAGE ("en" unless set) is the interface language.
"""

import glob
import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import simcams as sim  # noqa: E402
import test_connection as conn  # noqa: E402
import test_dialogs as dialogs  # noqa: E402
import test_video_grid as grid  # noqa: E402

# The grid cases' two cameras and their pairing; the first one's name
# carries markup, which must show as typed.
WIDE, NARROW, PAIRS = grid.WIDE, grid.NARROW, grid.PAIRS
CAMERAS = [sim.wired_registration("reg_wired007", "Line <i>A</i>", WIDE[0], "KRT310"), grid.CAMERAS[1]]
LANGUAGE = os.environ.get("E2E_DRAWER_LANGUAGE", "en")

PANEL_X = sim.WINDOW_W - 360
COLUMN = (PANEL_X + 16, PANEL_X + 360 - 16)
SURFACE_RAISED = (0x36, 0x3A, 0x3F)
PRIMARY = (0x00, 0xB2, 0x80)
TAB_Y = None  # found on the screen


def settings_mirror(sandbox):
    with open(os.path.join(sandbox.config, "PAVO", "CameraManager", "settings.json"), encoding="utf-8") as handle:
        return json.load(handle)


def metadata_files(sandbox):
    folder = os.path.join(sandbox.data, "PAVO", "CameraManager", "recording-meta")
    return sorted(glob.glob(os.path.join(folder, "*", "*.json")))


class DrawerTestCase(sim.CameraTestCase):
    def start(self, cameras=CAMERAS, slot_1="reg_wired007", slot_2="reg_wired008", extra=None):
        sim.write_settings(self.sandbox, cameras, slot_1=slot_1, slot_2=slot_2, layout="dual",
                           language=LANGUAGE, extra=extra)
        for path, name, caps in (WIDE, NARROW):
            self.cameras.plug(path, name, caps)
        app, window = self.launch_with_cameras()
        self.pair_wired_cameras(app, PAIRS)
        for path in (WIDE[0], NARROW[0]):
            app.wait_for_log(sim.streaming(path), sim.STREAMING_TIMEOUT)
        self.wait_picture(app, sim.cell_box(1, "dual"), "16:9", "slot 1")
        return app, window

    # ------------------------------------------------------------ the drawer on the screen

    def panel_shown(self):
        # The panel's left padding, beside a column that may run to the bottom.
        image = self.screen.grab()
        return dialogs.near(image.pixel(PANEL_X + 6, sim.WINDOW_H - 20), (0x27, 0x2A, 0x2D), 6)

    def raised_boxes(self, top=sim.HEADER_HEIGHT + 16):
        """The raised-surface boxes of the drawer's column, top to bottom, as
        (y0, y1), looking down a line 60 px inside the column's right edge,
        right of any text and left of a combo's chevron."""
        x = COLUMN[1] - 60
        image = self.screen.grab(x, 0, 1, sim.WINDOW_H)
        boxes, start = [], None
        for y in range(top, sim.WINDOW_H - 8):
            inside = dialogs.near(image.pixel(x, y), SURFACE_RAISED, 6)
            if inside and start is None:
                start = y
            elif not inside and start is not None:
                if y - start >= 20:
                    boxes.append((start, y))
                start = None
        return boxes

    def open_drawer(self, app, slot, layout="dual"):
        mark = self.mark()
        self.screen.click(*sim.tile_button(sim.cell_box(slot, layout), "settings"))
        self.wait_screen(self.panel_shown, "the settings drawer to open", app)
        return mark

    def tab_centre(self, app, index):
        """The tab strip is the first row of the column whose current tab is
        filled with the primary colour."""
        def strip():
            image = self.screen.grab()
            for y in range(sim.HEADER_HEIGHT + 16, 320):
                if dialogs.near(image.pixel(COLUMN[0] + 40, y), PRIMARY, 8) or \
                        dialogs.near(image.pixel(COLUMN[1] - 40, y), PRIMARY, 8):
                    return y + 16
            return None
        y = self.wait_screen(strip, "the drawer's tab strip", app)
        width = (COLUMN[1] - COLUMN[0] - 4) / 2
        return (COLUMN[0] + width / 2 + index * (width + 4), y)

    def show_tab(self, app, index):
        self.screen.click(*self.tab_centre(app, index))
        # The current tab turns to the primary colour.
        x, y = self.tab_centre(app, index)
        self.wait_screen(lambda: dialogs.near(self.screen.grab().pixel(x - 60, y), PRIMARY, 8),
                         "tab %d to be current" % index, app)

    def combos(self, app, count=2):
        """The recording tab's output profile and video quality combos, as
        centres, once they stand still."""
        _, strip_y = self.tab_centre(app, 0)

        def still():
            first = [b for b in self.raised_boxes(strip_y + 24) if 30 <= b[1] - b[0] <= 38]
            time.sleep(0.3)
            second = [b for b in self.raised_boxes(strip_y + 24) if 30 <= b[1] - b[0] <= 38]
            return first if len(first) >= count and first == second else None
        boxes = self.wait_screen(still, "the recording tab's combo boxes", app)
        return [((COLUMN[0] + COLUMN[1]) / 2, (y0 + y1) / 2, y1) for y0, y1 in boxes[:count]]

    def choose(self, app, combo, current, row, shot=None):
        """Opens the combo and clicks a row of its list: rows of 34 px below
        the control, overlapping it by 1 px, after 4 px of padding. The list
        opens with the current row highlighted in the primary colour."""
        x, _, bottom = combo

        def row_centre(index):
            return (x, bottom - 1 + 4 + 34 * index + 17)

        def highlighted():
            return dialogs.near(self.screen.grab().pixel(COLUMN[1] - 60, row_centre(current)[1]), PRIMARY, 8)
        self.screen.click(*combo[:2])
        self.wait_screen(highlighted, "the list to open on row %d" % current, app)
        if shot:
            self.shot(shot, None)
        self.screen.click(*row_centre(row))
        self.wait_screen(lambda: not highlighted(), "the list to close", app)

    def look_at_both_tabs_and_close(self, app, window):
        """A picture of each tab, then the drawer and the application closed
        as the operator does."""
        self.shot("device-tab", window)
        self.show_tab(app, 1)
        self.combos(app)
        self.shot("recording-tab", window)
        self.close_drawer(app)
        self.close_and_wait(app, window, 0)

    def close_drawer(self, app):
        self.screen.click(COLUMN[1] - 16, sim.HEADER_HEIGHT + 16 + 16)
        self.wait_screen(lambda: not self.panel_shown(), "the settings drawer to close", app)


def stored_choices(sandbox):
    mirror = settings_mirror(sandbox)
    return {key: mirror.get(key) for key in ("recordingCameraOutputProfiles", "recordingCameraEncodingQuality",
                                             "recordingSlotOutputProfiles", "recordingSlotEncodingQuality",
                                             "recordingOutputProfile", "recordingQualityPreset")}


class DrawerOpensTest(DrawerTestCase):
    def test_drawer_opens_from_a_tile_and_binds_its_camera(self):
        app, window = self.start()
        mark = self.open_drawer(app, 1)
        # A wired camera is bound without reading it: its capability is
        # decided from its model and nothing is sent to it.
        bound = self.wait_next(app, re.compile(r"wired-capability cameraId=\s*\"?%s" % sim.camera_id(WIDE[0])), mark)
        self.assertIn("KRT310", bound.message)
        self.assertEqual([line.raw for line in self.since(mark) if "transport=" in line.message], [])
        self.look_at_both_tabs_and_close(app, window)


# Stored for each slot; at the first start the cameras in the slots take
# their slot's values as their own.
SLOT_CHOICES = {"recordingSlotOutputProfiles": {"1": "1080p30", "2": "480p30"},
                "recordingSlotEncodingQuality": {"1": "standard", "2": "high_performance"},
                "recordingOutputProfile": "1080p30", "recordingQualityPreset": "standard"}


class RecordingChoicesTest(DrawerTestCase):
    def test_choices_are_stored_kept_and_used_by_the_next_recording(self):
        app, window = self.start(extra=SLOT_CHOICES)
        first = stored_choices(self.sandbox)
        self.assertEqual(first["recordingCameraOutputProfiles"], {"reg_wired007": "1080p30", "reg_wired008": "480p30"})
        self.assertEqual(first["recordingCameraEncodingQuality"],
                         {"reg_wired007": "standard", "reg_wired008": "high_performance"})

        self.open_drawer(app, 1)
        self.show_tab(app, 1)
        profile, quality = self.combos(app)
        self.choose(app, profile, 0, 2, "profile-list")  # 720p 30fps
        self.choose(app, quality, 0, 1, "quality-list")  # High quality (large size)
        self.shot("chosen", window)
        # Stored for the drawer's registered camera alone, and saved at once.
        chosen = h.poll_until(lambda: stored_choices(self.sandbox) if stored_choices(self.sandbox)[
            "recordingCameraEncodingQuality"].get("reg_wired007") == "lossless" else None, 10.0,
            "the choices in the settings mirror", context=app.report)
        self.assertEqual(chosen["recordingCameraOutputProfiles"], {"reg_wired007": "720p30", "reg_wired008": "480p30"})
        self.assertEqual(chosen["recordingCameraEncodingQuality"],
                         {"reg_wired007": "lossless", "reg_wired008": "high_performance"})
        for key in ("recordingSlotOutputProfiles", "recordingSlotEncodingQuality", "recordingOutputProfile",
                    "recordingQualityPreset"):
            self.assertEqual(chosen[key], first[key], key)
        self.close_drawer(app)
        self.close_and_wait(app, window, 0)

        # The next start reads them back from its INI store: the mirror it
        # starts with holds the first values again, and is ignored.
        app, window = self.start(extra=SLOT_CHOICES)
        h.poll_until(lambda: stored_choices(self.sandbox) == chosen, 10.0, "the choices read back",
                     context=app.report)
        self.open_drawer(app, 1)
        self.show_tab(app, 1)
        self.combos(app)
        self.shot("after-restart", window)
        self.close_drawer(app)

        # Both slots record with their camera's choices.
        swap_x, swap_y = sim.swap_button()
        record_all = (swap_x, swap_y - 32 - 8)
        records = [sim.tile_button(sim.cell_box(slot, "dual"), "record") for slot in (1, 2)]
        self.screen.click(*record_all)
        for record in records:
            self.wait_screen(lambda: grid.recording_look(self.screen, record), "both tiles to show a recording", app)
        time.sleep(2)
        self.screen.click(*record_all)
        for record in records:
            self.wait_screen(lambda: not grid.recording_look(self.screen, record), "both recordings to end", app)
        files = h.poll_until(lambda: metadata_files(self.sandbox) if len(metadata_files(self.sandbox)) >= 2 else None,
                             30.0, "two metadata files", context=app.report)
        seen = {}
        for path in files:
            with open(path, encoding="utf-8") as handle:
                meta = json.load(handle)
            recording = meta["recording"]
            seen[meta["cameraId"]] = (recording["requested_output_profile"], recording["applied_output_profile"],
                                      recording["planned_output_width"], recording["planned_output_height"],
                                      recording["requestedPreset"])
        self.assertEqual(seen, {sim.camera_id(WIDE[0]): ("720p30", "720p30", 1280, 720, "lossless"),
                                sim.camera_id(NARROW[0]): ("480p30", "480p30", 854, 480, "high_performance")})
        self.close_and_wait(app, window, 0)


# Runs only under tests/sim/run-with-camera-network.sh, which puts the case on
# a PC linked to the camera simulator's network namespace.
class WirelessDrawerTest(conn.ConnectionTestCase, DrawerTestCase):
    def test_streaming_wireless_camera_is_read_over_its_http_api(self):
        registration = conn.wireless_registration(name="TARK_<b>PAVO01</b>", name_edited=True)
        sim.write_settings(self.sandbox, [registration], slot_1=conn.REG_ID, layout="single", language=LANGUAGE)
        self.start_camera()
        app, window = self.launch_app()
        self.wait_live()
        mark = self.camera.mark()
        self.open_drawer(app, 1, "single")
        # Bound to the streaming camera, the service asks the camera at its
        # access-point address for its image and network settings.
        for path in ("/httpapi/disp", "/httpapi/wifi"):
            self.camera.wait_for("http path=%s" % path, after=mark)
        self.look_at_both_tabs_and_close(app, window)


if __name__ == "__main__":
    sys.exit(conn.main(__doc__))
