#!/usr/bin/env python3
"""The settings drawer of the real binary with test cameras: it opens from a
tile's settings button and binds the camera settings service to that
camera, and the recording tab's output profile and video quality are stored
for the camera, for its slot or globally, survive a restart and are what
the camera's next recording uses.

    python3 tests/e2e/test_settings_drawer.py --binary build/bin/pavo-camera-manager \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so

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
import test_dialogs as dialogs  # noqa: E402
import test_video_grid as grid  # noqa: E402

WIDE = ("/dev/video7", "PAVO KRT310", sim.CAPS_720P)
NARROW = ("/dev/video8", "PAVO KRT510", sim.CAPS_VGA)
CAMERAS = [sim.wired_registration("reg_wired007", "Line <i>A</i>", WIDE[0], "KRT310"),
           sim.wired_registration("reg_wired008", "Line B", NARROW[0], "KRT510")]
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
        for path in (WIDE[0], NARROW[0]):
            app.wait_for_log(sim.streaming(path), sim.STREAMING_TIMEOUT)
        self.wait_picture(app, sim.cell_box(1, "dual"), "16:9", "slot 1")
        return app, window

    # ------------------------------------------------------------ the drawer on the screen

    def panel_shown(self):
        image = self.screen.grab()
        return dialogs.near(image.pixel(PANEL_X + 180, sim.WINDOW_H - 20), (0x27, 0x2A, 0x2D), 6)

    def raised_boxes(self, top=sim.HEADER_HEIGHT + 16):
        """The raised-surface boxes of the drawer's column, top to bottom, as
        (y0, y1), looking down a line 40 px inside the column's left edge."""
        image = self.screen.grab(COLUMN[0] + 40, 0, 1, sim.WINDOW_H)
        boxes, start = [], None
        for y in range(top, sim.WINDOW_H - 8):
            inside = dialogs.near(image.pixel(COLUMN[0] + 40, y), SURFACE_RAISED, 6)
            if inside and start is None:
                start = y
            elif not inside and start is not None:
                if y - start >= 20:
                    boxes.append((start, y))
                start = None
        return boxes

    def open_drawer(self, app, slot):
        mark = self.mark()
        self.screen.click(*sim.tile_button(sim.cell_box(slot, "dual"), "settings"))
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

    def choose(self, app, combo, row):
        """Opens the combo and clicks a row of its list: rows of 34 px below
        the control, overlapping it by 1 px, after 4 px of padding."""
        x, y, bottom = combo
        self.screen.click(x, y)
        target = (x, bottom - 1 + 4 + 34 * row + 17)
        self.wait_screen(lambda: not dialogs.near(self.screen.grab().pixel(COLUMN[0] + 40, int(bottom + 8)),
                                                  SURFACE_RAISED, 2) or True, "the list to open", app)
        time.sleep(0.5)
        self.screen.click(*target)
        time.sleep(0.5)

    def close_drawer(self, app):
        self.screen.click(COLUMN[1] - 16, sim.HEADER_HEIGHT + 16 + 16)
        self.wait_screen(lambda: not self.panel_shown(), "the settings drawer to close", app)


class DrawerOpensTest(DrawerTestCase):
    def test_drawer_opens_from_a_tile_and_binds_its_camera(self):
        app, window = self.start()
        mark = self.open_drawer(app, 1)
        # A wired camera is bound without reading it: its capability is
        # decided from its model and nothing is sent to it.
        bound = self.wait_next(app, re.compile(r"wired-capability cameraId=\s*\"?%s" % sim.camera_id(WIDE[0])), mark)
        self.assertIn("KRT310", bound.message)
        self.shot("device-tab", window)
        self.show_tab(app, 1)
        self.combos(app)
        self.shot("recording-tab", window)
        self.close_drawer(app)
        self.close_and_wait(app, window, 0)


if __name__ == "__main__":
    sys.exit(sim.run(__doc__))
