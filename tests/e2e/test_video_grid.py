#!/usr/bin/env python3
"""The video grid of the real binary with live test video: the single and
dual layouts, assigning a camera through an empty slot's picker, swapping
the slots, the layout zoom of one camera and the digital zoom with pan. The
live picture is read off the screen (the test cameras show colour bars; a
4:3 one is cropped to 16:9 and so tells itself from a 16:9 one).

    python3 tests/e2e/test_video_grid.py --binary build/bin/pavo-camera-manager \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so

E2E_SCREENSHOT_DIR, when set, receives a PNG of each state for people to
look at.
"""

import os
import re
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import simcams as sim  # noqa: E402

WIDE = ("/dev/video7", "PAVO KRT310", sim.CAPS_720P)
NARROW = ("/dev/video8", "PAVO KRT510", sim.CAPS_VGA)
CAMERAS = [sim.wired_registration("reg_wired007", "Line A", WIDE[0], "KRT310"),
           sim.wired_registration("reg_wired008", "Line B", NARROW[0], "KRT510")]

# Registered cameras come back only when the operator pairs them.
PAIRS = {"reg_wired007": WIDE[0], "reg_wired008": NARROW[0]}

ZOOM_STEP = 0.25



class VideoGridTest(sim.CameraTestCase):
    def start(self, layout, slot_1, slot_2=""):
        sim.write_settings(self.sandbox, CAMERAS, slot_1=slot_1, slot_2=slot_2, layout=layout)
        for path, name, caps in (WIDE, NARROW):
            self.cameras.plug(path, name, caps)
        app, window = self.launch_with_cameras()
        self.pair_wired_cameras(app, PAIRS)
        return app, window

    def wait_zoomed(self, app, surface, scale, pan_x=0.0):
        self.wait_screen(lambda: not sim.zoomed_bars_mismatches(self.screen.grab(), surface, scale, pan_x),
                         "the picture at %d%% moved by %g px" % (scale * 100, pan_x), app)

    def test_single_layout_digital_zoom_and_pan(self):
        app, window = self.start("single", "reg_wired007")
        app.wait_for_log(sim.streaming(WIDE[0]), sim.STREAMING_TIMEOUT)
        tile = sim.cell_box(1, "single")
        surface = sim.tile_surface(tile)
        self.wait_picture(app, tile, "16:9", "the single slot")
        self.shot("single", window)

        # Each wheel notch over the picture is one step of 25 %.
        self.screen.wheel(*surface.centre(), notches=2)
        self.wait_zoomed(app, surface, 1 + 2 * ZOOM_STEP)
        self.shot("zoom-150", window)
        self.screen.wheel(*surface.centre(), notches=3)  # one more than the 200 % limit
        self.wait_zoomed(app, surface, 2.0)

        # A drag pans the enlarged picture, no further than its edge.
        self.screen.drag(surface.at(0.3, 0.5), surface.at(1.0, 0.5))
        self.wait_zoomed(app, surface, 2.0, pan_x=surface.width / 2)
        self.shot("zoom-200-panned-to-the-left-edge", window)

        # The zoom controls' middle button reads the factor and resets it.
        grid = sim.grid_box()
        self.screen.click(grid.x + grid.width / 2, grid.y + 8 + 20)
        self.wait_zoomed(app, surface, 1.0)
        self.shot("zoom-reset", window)
        self.close_and_wait(app, window, 0)

    def test_dual_layout_picker_swap_and_layout_zoom(self):
        app, window = self.start("dual", "reg_wired007")
        app.wait_for_log(sim.streaming(WIDE[0]), sim.STREAMING_TIMEOUT)
        self.wait_slot_picture(app, 1, "dual", "16:9")
        picker = self.find_picker(app, sim.cell_box(2, "dual"))
        self.shot("dual-one-slot-empty", window)

        # The empty slot's picker offers "(Empty)" and the camera that is
        # not in the other slot.
        rows = self.open_picker(app, picker, 2)
        self.shot("picker-open", window)
        mark = self.mark()
        self.screen.click(*rows[1])
        self.wait_next(app, sim.streaming(NARROW[0]), mark, sim.STREAMING_TIMEOUT)
        self.wait_slot_picture(app, 2, "dual", "4:3")
        self.wait_slot_picture(app, 1, "dual", "16:9")
        self.shot("dual", window)

        # Swapping moves the pictures, and both previews go on as they are.
        mark = self.mark()
        self.screen.click(*sim.swap_button())
        self.wait_slot_picture(app, 1, "dual", "4:3")
        self.wait_slot_picture(app, 2, "dual", "16:9")
        h.poll_until(lambda: sim.stored_slots(self.sandbox) == {"slot-1": "reg_wired008", "slot-2": "reg_wired007"},
                     10.0, "the swapped slots to be stored", context=app.report)
        self.shot("swapped", window)
        restarts = [line.raw for line in self.since(mark)
                    if re.match(r"^(wired-activate-begin|preview-bus-detach) ", line.message)]
        self.assertEqual(restarts, [], "a swap restarted a preview")

        # The first slot's camera fills the grid, then goes back.
        self.screen.click(*sim.tile_button(sim.cell_box(1, "dual"), "fullscreen"))
        self.wait_picture(app, sim.grid_box(), "4:3", "the layout zoom")
        self.shot("layout-zoom", window)
        self.screen.click(*sim.tile_button(sim.grid_box(), "fullscreen"))
        self.wait_slot_picture(app, 1, "dual", "4:3")
        self.wait_slot_picture(app, 2, "dual", "16:9")
        self.shot("layout-zoom-left", window)
        self.assertEqual([line.raw for line in self.since(mark)
                          if re.match(r"^(wired-activate-begin|preview-bus-detach) ", line.message)], [])
        self.close_and_wait(app, window, 0)


class Mp4:
    """What the boxes of an MP4 file tell: the order of the top-level boxes,
    the movie's duration in seconds and the sample count of the first
    track's sample size box (None for both when there is no moov: the file
    was never finalised)."""

    def __init__(self, path):
        with open(path, "rb") as handle:
            self.data = handle.read()
        self.top = [kind.decode("latin-1") for kind, _, _ in self.boxes(0, len(self.data))]
        self.samples = self.duration = None
        stsz = self.find([b"moov", b"trak", b"mdia", b"minf", b"stbl", b"stsz"], 0, len(self.data))
        if stsz:
            self.samples = struct.unpack(">I", self.data[stsz[0] + 8:stsz[0] + 12])[0]
        mvhd = self.find([b"moov", b"mvhd"], 0, len(self.data))
        if mvhd:
            body = mvhd[0]
            if self.data[body] == 1:
                timescale, duration = struct.unpack(">IQ", self.data[body + 20:body + 32])
            else:
                timescale, duration = struct.unpack(">II", self.data[body + 12:body + 20])
            self.duration = duration / timescale if timescale else None

    def boxes(self, start, end):
        while start + 8 <= end:
            size, kind = struct.unpack(">I4s", self.data[start:start + 8])
            header = 8
            if size == 1:
                size, header = struct.unpack(">Q", self.data[start + 8:start + 16])[0], 16
            elif size == 0:
                size = end - start
            if size < header:
                return
            yield kind, start + header, start + size
            start += size

    def find(self, path_kinds, start, end):
        for kind, body, stop in self.boxes(start, end):
            if kind == path_kinds[0]:
                return (body, stop) if len(path_kinds) == 1 else self.find(path_kinds[1:], body, stop)
        return None


def mp4_video_samples(path):
    return Mp4(path).samples


def recording_look(screen, record):
    """Idle: a red dot in a red ring; recording: a light square on red."""
    x, y = int(record[0]) - 16, int(record[1])
    red, green, blue = screen.grab(x, y, 1, 1).pixel(x, y)
    return red > 180 and green < 110 and blue < 110


def finished_videos(folder):
    files = [os.path.join(root, name) for root, _, names in os.walk(folder) for name in names]
    done = [path for path in files if path.endswith(".mp4")]
    return done if done and not [path for path in files if path.endswith(".part")] else None


# Kept apart from the grid cases: they write files and read them back.
class RecordingFromATileTest(sim.CameraTestCase):
    def test_record_button_writes_an_mp4_with_the_frames_of_the_tile(self):
        sim.write_settings(self.sandbox, CAMERAS[:1], slot_1="reg_wired007", layout="dual")
        self.cameras.plug(*WIDE)
        app, window = self.launch_with_cameras()
        self.pair_wired_cameras(app, {"reg_wired007": WIDE[0]})
        app.wait_for_log(sim.streaming(WIDE[0]), sim.STREAMING_TIMEOUT)
        tile = sim.cell_box(1, "dual")
        self.wait_picture(app, tile, "16:9", "slot 1")
        record = sim.tile_button(tile, "record")
        # The preview runs a while first: a file that also held that time
        # would be that much too long.
        time.sleep(4)

        clicked = time.monotonic()
        self.screen.click(*record)
        self.wait_screen(lambda: recording_look(self.screen, record), "the record button to show a recording", app)
        shown = time.monotonic()
        self.shot("recording", window)
        time.sleep(3)
        stopped = time.monotonic()
        self.screen.click(*record)
        self.wait_screen(lambda: not recording_look(self.screen, record), "the record button to show no recording",
                         app)

        # Under the default base folder, in a folder for the camera and one
        # for the day.
        folder = os.path.join(self.sandbox.home, "Videos", "PAVO", "Recordings")

        videos = h.poll_until(lambda: finished_videos(folder), 30.0, "a finished MP4 under %s" % folder, context=app.report)
        self.assertEqual(len(videos), 1, videos)
        self.assertRegex(os.path.relpath(videos[0], folder), r"^[^/]+/\d{4}-\d\d-\d\d/wired_\d{8}-\d{6}[^/]*\.mp4$")
        mp4 = Mp4(videos[0])
        self.assertIsNotNone(mp4.samples, "no sample table: the MP4 was not finalised")
        # The file covers the time it recorded, at the default profile's 30
        # fps: no longer than from the start click to the stop click, no
        # shorter than from the recording showing to the stop click, each
        # give or take the time a click takes to arrive.
        most, least = stopped - clicked + 0.5, stopped - shown - 0.5
        self.assertTrue(least <= mp4.duration <= most,
                        "a %.2f s file, recorded for %.2f to %.2f s" % (mp4.duration, least, most))
        self.assertTrue(least * 30 <= mp4.samples <= most * 30,
                        "%d frames at 30 fps, recorded for %.2f to %.2f s" % (mp4.samples, least, most))
        self.assertLess(mp4.top.index("mdat"), mp4.top.index("moov"), "the index follows the media: %s" % mp4.top)
        # The description is written once the file is in place, so it may
        # follow the MP4 by a moment.
        metadata = os.path.join(self.sandbox.data, "PAVO", "CameraManager", "recording-meta")
        h.poll_until(lambda: [name for _, _, names in os.walk(metadata) for name in names if name.endswith(".json")],
                     10.0, "a metadata file under %s" % metadata, context=app.report)
        self.close_and_wait(app, window, 0)

    def test_record_all_records_both_slots_and_stop_all_saves_both(self):
        sim.write_settings(self.sandbox, CAMERAS, slot_1="reg_wired007", slot_2="reg_wired008", layout="dual")
        for path, name, caps in (WIDE, NARROW):
            self.cameras.plug(path, name, caps)
        app, window = self.launch_with_cameras()
        self.pair_wired_cameras(app, PAIRS)
        for path in (WIDE[0], NARROW[0]):
            app.wait_for_log(sim.streaming(path), sim.STREAMING_TIMEOUT)
        tiles = [sim.cell_box(slot, "dual") for slot in (1, 2)]
        self.wait_picture(app, tiles[0], "16:9", "slot 1")
        records = [sim.tile_button(tile, "record") for tile in tiles]
        # The gutter's record-all button sits one button and a gap above swap.
        swap_x, swap_y = sim.swap_button()
        record_all = (swap_x, swap_y - 32 - 8)

        self.screen.click(*record_all)
        for record in records:
            self.wait_screen(lambda: recording_look(self.screen, record), "both tiles to show a recording", app)
        self.shot("record-all", window)
        time.sleep(3)
        # Once every recording is ready the same button stops them all.
        self.screen.click(*record_all)
        for record in records:
            self.wait_screen(lambda: not recording_look(self.screen, record), "both recordings to end", app)

        folder = os.path.join(self.sandbox.home, "Videos", "PAVO", "Recordings")
        videos = h.poll_until(lambda: (finished_videos(folder) or []) if len(finished_videos(folder) or []) >= 2
                              else None, 30.0, "two finished MP4s under %s" % folder, context=app.report)
        self.assertEqual(len(videos), 2, videos)
        self.assertEqual(len({os.path.dirname(os.path.dirname(path)) for path in videos}), 2,
                         "each camera records into a folder of its own")
        for video in videos:
            self.assertGreater(mp4_video_samples(video) or 0, 30, video)
        self.close_and_wait(app, window, 0)


if __name__ == "__main__":
    sys.exit(sim.run(__doc__))
