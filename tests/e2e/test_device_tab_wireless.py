#!/usr/bin/env python3
"""The settings drawer's device tab in the real binary with a wireless
camera: the camera simulator (tests/sim's pavo-camera-sim) at the camera's
access-point address, in the network namespace that
tests/sim/run-with-camera-network.sh makes. Every change is written
through at once: a toggle and a slider release each read the camera's
display settings, write them back with the change merged in and read them
again; "Reload settings" reads the whole chain.

    tests/sim/run-with-camera-network.sh python3 tests/e2e/test_device_tab_wireless.py \\
        --binary build/bin/pavo-camera-manager --camera-sim build/tests/sim/pavo-camera-sim \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so

The tab is found on the screen: the switches are the raised tracks at the
right edge of the drawer's column, the sliders' filled parts the primary
runs at its left edge.
"""

import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import simcams as sim  # noqa: E402
import test_connection as connection  # noqa: E402
import test_dialogs as dialogs  # noqa: E402

PANEL_X = sim.WINDOW_W - 360
COLUMN_X = PANEL_X + 16
COLUMN_W = 318
SURFACE_RAISED = (0x36, 0x3A, 0x3F)
PRIMARY = (0x00, 0xB2, 0x80)
# The slider's padding each side and its handle.
SLIDER_PADDING, HANDLE = 6, 16


class WirelessDeviceTabTest(connection.ConnectionTestCase):
    def runs(self, colour, x, low, high):
        image = self.screen.grab(x, 0, 1, sim.WINDOW_H)
        found, start = [], None
        for y in range(sim.HEADER_HEIGHT + 16, sim.WINDOW_H - 4):
            inside = dialogs.near(image.pixel(x, y), colour, 6)
            if inside and start is None:
                start = y
            elif not inside and start is not None:
                if low <= y - start <= high:
                    found.append((start + y) / 2)
                start = None
        return found

    def switches(self):
        """Centres of the three switches while they take input: an enabled
        switch has a raised track when off and a primary one when on."""
        # Between the knob's two places: it covers 3-21 px of the 44 px
        # track when off and 23-41 px when on.
        x = COLUMN_X + COLUMN_W - 22
        found = sorted(self.runs(SURFACE_RAISED, x, 20, 26) + self.runs(PRIMARY, x, 20, 26))
        return found if len(found) == 3 else None

    def slider_tracks(self):
        """Centre lines of the brightness and sensitivity tracks: their
        filled parts start at the left padding."""
        found = self.runs(PRIMARY, COLUMN_X + SLIDER_PADDING + 2, 3, 6)
        return found if len(found) == 2 else None

    def level_x(self, level, top):
        return COLUMN_X + SLIDER_PADDING + HANDLE / 2 + level / top * (COLUMN_W - 2 * SLIDER_PADDING - HANDLE)

    def disp_lines(self, after):
        return [line for line in self.camera.lines()[after:] if line.startswith("disp ")]

    def wait_writes(self, after, what):
        """The read, the merged write and the read again; the body written."""
        lines = self.wait_screen(lambda: self.disp_lines(after) if len(self.disp_lines(after)) >= 3 else None,
                                 what, self.app)
        self.assertEqual([line.split(" body=")[0] for line in lines],
                         ["disp method=GET", "disp method=POST", "disp method=GET"])
        return json.loads(lines[1].split(" body=", 1)[1])

    def test_toggle_slider_and_reload_write_through(self):
        registration = connection.wireless_registration()
        sim.write_settings(self.sandbox, [registration], slot_1=connection.REG_ID, layout="single")
        self.start_camera()
        app, window = self.launch_app()
        self.wait_live()
        mark = self.camera.mark()
        self.screen.click(*sim.tile_button(self.tile(), "settings"))
        # Opened, the drawer reads the camera; the switches take input once
        # its display settings are in.
        self.camera.wait_for("disp method=GET", after=mark)
        switches = self.wait_screen(self.switches, "the switches to take input", app)
        self.shot("loaded", window)

        mark = self.camera.mark()
        self.screen.click(COLUMN_X + COLUMN_W - 22, switches[2])
        body = self.wait_writes(mark, "the grid switch's write")
        # The camera's own settings go back with the change merged in.
        self.assertEqual(body, {"flip": 0, "mirror": 0, "showgrid": 1, "shading": 3, "sense": 5})

        tracks = self.wait_screen(self.slider_tracks, "the sliders to take input again", app)
        self.wait_screen(self.switches, "the switches to take input again", app)
        mark = self.camera.mark()
        self.screen.click(self.level_x(7, 9), tracks[0])
        body = self.wait_writes(mark, "the brightness slider's write")
        # The grid overlay goes only with a request of its own.
        self.assertEqual(body, {"flip": 0, "mirror": 0, "shading": 7, "sense": 5})
        self.shot("written", window)

        # "Reload settings" stands one spacing below the sensitivity slider,
        # whose track runs through the middle of its 28 px.
        tracks = self.wait_screen(self.slider_tracks, "the sliders to take input again", app)
        mark = self.camera.mark()
        self.screen.click(COLUMN_X + 40, tracks[1] + 14 + 16 + 17)
        self.camera.wait_for("http path=/httpapi/system", after=mark)
        chain = [line for line in self.camera.lines()[mark:] if line.startswith(("disp ", "http path="))]
        paths = [line for line in chain if line.startswith("http path=")]
        self.assertEqual(paths[0], "http path=/httpapi/disp")
        self.assertIn("http path=/httpapi/wifi", paths)
        self.assertEqual(paths[-1], "http path=/httpapi/system")
        self.assertNotIn("disp method=POST", chain)
        self.close_and_wait(app, window, 0)


if __name__ == "__main__":
    sys.exit(connection.main(__doc__))
