#!/usr/bin/env python3
"""The notices and confirmations of the main page in the real binary with
two test cameras: rename and unregister from the side panel, the question
before single view ends slot 2's recording, the missing-encoder notice
under a GStreamer registry without the usable encoders, and the disk-full
notice when the recording folder, a small tmpfs, runs full (that case runs
only under tests/video/run-in-tmpfs.sh, which names the tmpfs to it).

    python3 tests/e2e/test_dialogs.py --binary build/bin/pavo-camera-manager \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so

The dialogs are found on the screen by their button colours; the window is
1280 x 800, so a dialog of width w stands at x = (1280 - w) / 2.
E2E_SCREENSHOT_DIR, when set, receives a PNG of each state;
E2E_DIALOG_LANGUAGE ("en" unless set: "ko", "en" or "ja") is the interface
language, for looking at the dialogs in each.
"""

import glob
import json
import os
import re
import shutil
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import simcams as sim  # noqa: E402
import test_video_grid as grid  # noqa: E402

from Xlib import X, XK  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

WIDE = ("/dev/video7", "PAVO KRT310", sim.CAPS_720P)
NARROW = ("/dev/video8", "PAVO KRT510", sim.CAPS_VGA)
CAMERAS = [sim.wired_registration("reg_wired007", "Line A", WIDE[0], "KRT310"),
           sim.wired_registration("reg_wired008", "Line B", NARROW[0], "KRT510")]

PRIMARY = (0x00, 0xB2, 0x80)
DANGER = (0xE5, 0x48, 0x4D)
LANGUAGE = os.environ.get("E2E_DIALOG_LANGUAGE", "en")
DIALOG_AREA = (300, 150, 680, 500)  # x, y, width, height: where the centred dialogs stand
DIALOG_WARNING = re.compile(r"qrc:/qt/qml/PAVOCameraManager/qml/(?:controls/(?:ThemedDialog|DialogButton)|"
                            r"dialogs/(?:RegistryRefusal|RenameDialog|EncoderUnavailableDialog|"
                            r"LayoutModeConfirmDialog|UnregisterConfirmDialog|DiskFullDialog))\.qml")
FAKE_TOOL = os.path.join(h.REPO_ROOT, "tests", "sim", "desktop-tools", "fake-desktop-tool.sh")
# openh264enc, vaapih264enc, nvh264enc and qsvh264enc
ENCODER_PLUGINS = ("libgstopenh264.so", "libgstvaapi.so", "libgstnvcodec.so", "libgstqsv.so")


# Characters whose key names differ from themselves, and those typed with
# Shift on a US layout.
KEYSYMS = {" ": "space", ".": "period", "-": "minus", "_": "underscore", "/": "slash", ":": "colon"}
SHIFTED = "_:"


def near(rgb, wanted, tolerance=10):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, wanted))


def colour_box(image, area, wanted, tolerance=10, step=2):
    """The bounding box (x0, y0, x1, y1) of the pixels of that colour in the
    area, looking at every step-th pixel; None when there are none."""
    x, y, width, height = area
    found = None
    for py in range(y, y + height, step):
        for px in range(x, x + width, step):
            if near(image.pixel(px, py), wanted, tolerance):
                if found is None:
                    found = [px, py, px, py]
                else:
                    found = [min(found[0], px), min(found[1], py), max(found[2], px), max(found[3], py)]
    return tuple(found) if found else None


def centre(box):
    return ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)


def media_plays_to_end(path):
    """Decodes the whole file; gst-launch exits 0 only on its end of stream."""
    result = subprocess.run(["gst-launch-1.0", "-q", "filesrc", "location=" + path, "!", "qtdemux", "!",
                             "h264parse", "!", "avdec_h264", "!", "fakesink"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
    return result.returncode == 0, result.stderr.decode("utf-8", "replace")


class DialogTestCase(sim.CameraTestCase):
    def start(self, language=LANGUAGE, collapsed=True, layout="dual", slot_2="reg_wired008", extra=None, env=None,
              binds=()):
        sim.write_settings(self.sandbox, CAMERAS, slot_1="reg_wired007", slot_2=slot_2, layout=layout,
                           language=language, collapsed=collapsed, extra=extra)
        for path, name, caps in (WIDE, NARROW):
            self.cameras.plug(path, name, caps)
        self.extra_env, self.extra_binds = env or {}, list(binds)
        app, window = self.launch_with_cameras()
        # Registered cameras come back only when the operator pairs them.
        self.pair_wired_cameras(app, {"reg_wired007": WIDE[0], "reg_wired008": NARROW[0]})
        return app, window

    def launch(self, os_release_fixture, name="app", sandbox=None, env=None, binds=()):
        merged = dict(env or {})
        merged.update(getattr(self, "extra_env", {}))
        return super().launch(os_release_fixture, name, sandbox, merged, list(binds) + getattr(self, "extra_binds", []))

    # ------------------------------------------------------------ input

    def type_text(self, text):
        display = self.screen.display
        shift = display.keysym_to_keycode(XK.XK_Shift_L)
        for char in text:
            keysym = XK.string_to_keysym(KEYSYMS.get(char, char))
            code = display.keysym_to_keycode(keysym)
            upper = char.isupper() or char in SHIFTED
            if upper:
                xtest.fake_input(display, X.KeyPress, shift)
            xtest.fake_input(display, X.KeyPress, code)
            xtest.fake_input(display, X.KeyRelease, code)
            if upper:
                xtest.fake_input(display, X.KeyRelease, shift)
            display.sync()
            time.sleep(0.03)

    def key(self, name):
        display = self.screen.display
        code = display.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(display, X.KeyPress, code)
        xtest.fake_input(display, X.KeyRelease, code)
        display.sync()

    # ------------------------------------------------------------ what shows

    def wait_box(self, app, area, colour, what, present=True):
        def seen():
            box = colour_box(self.screen.grab(), area, colour)
            if present:
                return box
            return "gone" if box is None else None
        return self.wait_screen(seen, what, app)

    def dialog_button(self, app, colour, what):
        """The dialog's last footer button (primary or danger), once it
        stands still."""
        def still():
            first = colour_box(self.screen.grab(), DIALOG_AREA, colour)
            time.sleep(0.3)
            return first if first and colour_box(self.screen.grab(), DIALOG_AREA, colour) == first else None
        return self.wait_screen(still, what, app)

    def panel_buttons(self, app, row):
        """Centres of the rename and unregister buttons of the side panel's
        row (0 first): the unregister buttons are the red-outlined ones."""
        def rows():
            image = self.screen.grab()
            found = []
            y = 100
            while y < 700:
                # A button's top outline; its rounded sides are too faint
                # to follow, and the buttons are 28 px high.
                box = colour_box(image, (150, y, 140, 1), DANGER, 40, step=1)
                if box and box[2] - box[0] > 20:
                    found.append((box[0], y, box[2], y + 28))
                    y += 40
                else:
                    y += 1
            return found if len(found) > row else None
        boxes = self.wait_screen(rows, "the side panel's unregister buttons", app)
        box = boxes[row]
        unregister = centre(box)
        return (box[0] - 8 - 12, unregister[1]), unregister

    def close_and_wait(self, process, window, expected_code):
        super().close_and_wait(process, window, expected_code)
        # A dialog file that warned while it was used is a fault of the dialog.
        text = self.sandbox.log_text() + process.output()
        warnings = [line for line in text.splitlines() if DIALOG_WARNING.search(line)]
        self.assertEqual(warnings, [])

    def stored_cameras(self):
        path = os.path.join(self.sandbox.config, "PAVO", "CameraManager", "settings.json")
        with open(path, encoding="utf-8") as handle:
            return json.load(handle).get("registeredCameras", [])


class RenameAndUnregisterTest(DialogTestCase):
    # The rename dialog, 360 x 236: the field, the error slot and the OK
    # button at fixed places.
    RENAME_X, RENAME_Y = (1280 - 360) // 2, (800 - 236) // 2
    FIELD = (RENAME_X + 180, RENAME_Y + 52 + 16 + 20)
    ERROR_SLOT = (RENAME_X + 20, RENAME_Y + 52 + 16 + 40 + 8, 320, 36)
    OK = (RENAME_X + 360 - 20 - 48, RENAME_Y + 52 + 116 + 34)

    def test_rename_with_a_refusal_then_unregister(self):
        app, window = self.start(collapsed=False, layout="single", slot_2="")
        rename, _ = self.panel_buttons(app, 0)
        self.screen.click(*rename)
        # The focused field's outline is green; OK is not, the name being
        # unchanged.
        self.wait_box(app, (self.RENAME_X + 20, self.RENAME_Y + 52 + 16, 320, 2), PRIMARY,
                      "the rename dialog's focused field")
        self.assertIsNone(colour_box(self.screen.grab(), (self.OK[0] - 30, self.OK[1] - 10, 60, 20), PRIMARY))
        self.shot("rename-open", window)

        # The other camera's name, in another letter case: refused in the
        # dialog, which stays open with the text.
        self.type_text("line b")
        self.wait_box(app, (self.OK[0] - 30, self.OK[1] - 10, 60, 20), PRIMARY, "OK enabled")
        self.key("Return")
        self.wait_box(app, self.ERROR_SLOT, (0xE5, 0x48, 0x4D), "the refusal under the field", )
        self.shot("rename-refused", window)
        self.assertEqual([camera["displayName"] for camera in self.stored_cameras()], ["Line A", "Line B"])

        # Typing clears the refusal; OK renames and closes.
        self.key("BackSpace")
        self.type_text("Gate")
        self.wait_box(app, self.ERROR_SLOT, (0xE5, 0x48, 0x4D), "the refusal to clear", present=False)
        self.screen.click(*self.OK)
        self.wait_box(app, (self.OK[0] - 30, self.OK[1] - 10, 60, 20), PRIMARY, "the dialog to close",
                      present=False)
        h.poll_until(lambda: [c["displayName"] for c in self.stored_cameras()] == ["line Gate", "Line B"],
                     10.0, "the new name to be stored", context=app.report)
        self.shot("renamed", window)

        # Unregister the second camera through its confirmation.
        _, unregister = self.panel_buttons(app, 1)
        self.screen.click(*unregister)
        accept = self.dialog_button(app, DANGER, "the unregister confirmation's red button")
        self.shot("unregister-open", window)
        self.assertGreater(accept[0], 1280 / 2, "the accept button stands at the right")
        self.screen.click(*centre(accept))
        h.poll_until(lambda: [c["registeredCameraId"] for c in self.stored_cameras()] == ["reg_wired007"],
                     10.0, "the camera to leave the stored list", context=app.report)
        self.wait_box(app, DIALOG_AREA, DANGER, "the confirmation to close", present=False)
        self.shot("unregistered", window)
        self.close_and_wait(app, window, 0)


class SingleViewTest(DialogTestCase):
    def split_buttons(self, app):
        """Centres of the header's single and dual view buttons; the current
        mode's button is filled green."""
        box = self.wait_box(app, (700, 12, 560, 32), PRIMARY, "the header's current layout button")
        dual = centre(box)
        return (box[0] - 8 - 18, dual[1]), dual

    def test_single_view_asks_first_and_ends_slot_2_recording(self):
        app, window = self.start()
        for path in (WIDE[0], NARROW[0]):
            app.wait_for_log(sim.streaming(path), sim.STREAMING_TIMEOUT)
        slot_2 = sim.cell_box(2, "dual")
        self.wait_picture(app, slot_2, "4:3", "slot 2")
        record = sim.tile_button(slot_2, "record")
        self.screen.click(*record)
        self.wait_screen(lambda: grid.recording_look(self.screen, record), "slot 2 to record", app)
        time.sleep(3)

        single, _ = self.split_buttons(app)
        self.screen.click(*single)
        accept = self.dialog_button(app, PRIMARY, "the single-view confirmation")
        self.shot("single-view-confirm", window)

        # Cancel (left of the accept button) keeps dual view and the recording.
        self.screen.click(accept[0] - 8 - 48, centre(accept)[1])
        self.wait_box(app, DIALOG_AREA, PRIMARY, "the confirmation to close", present=False)
        self.wait_picture(app, slot_2, "4:3", "slot 2 after cancel")
        self.assertTrue(grid.recording_look(self.screen, record))

        self.screen.click(*single)
        accept = self.dialog_button(app, PRIMARY, "the single-view confirmation again")
        self.screen.click(*centre(accept))
        self.wait_picture(app, sim.cell_box(1, "single"), "16:9", "the single view")
        folder = os.path.join(self.sandbox.home, "Videos", "PAVO", "Recordings")
        videos = h.poll_until(lambda: grid.finished_videos(folder), 30.0, "the slot 2 recording to be finished",
                              context=app.report)
        self.assertEqual(len(videos), 1, videos)
        played, errors = media_plays_to_end(videos[0])
        self.assertTrue(played, "the recording does not play to its end: %s" % errors)
        self.assertGreater(grid.mp4_video_samples(videos[0]) or 0, 30)
        self.shot("single-view", window)
        self.close_and_wait(app, window, 0)


class EncoderNoticeTest(DialogTestCase):
    def test_record_without_a_usable_encoder_shows_the_notice(self):
        # A GStreamer registry of this sandbox only, over a plug-in folder
        # that holds every system plug-in but those of the usable encoders;
        # x264enc stays.
        system = sorted(set(os.path.dirname(os.path.realpath(path))
                            for path in glob.glob("/usr/lib/*/gstreamer-1.0/libgstcoreelements.so")))
        if not system or not os.path.exists(os.path.join(system[0], "libgstx264.so")):
            self.skipTest("x264enc (gstreamer1.0-plugins-ugly) is not installed")
        plugins = os.path.join(self.sandbox.root, "gst-plugins")
        os.mkdir(plugins)
        for path in glob.glob(os.path.join(system[0], "*.so")):
            if os.path.basename(path) not in ENCODER_PLUGINS:
                os.symlink(path, os.path.join(plugins, os.path.basename(path)))
        env = {"GST_PLUGIN_SYSTEM_PATH_1_0": plugins,
               "GST_REGISTRY_1_0": os.path.join(self.sandbox.root, "gst-registry.bin")}
        app, window = self.start(layout="single", slot_2="", env=env)
        app.wait_for_log(sim.streaming(WIDE[0]), sim.STREAMING_TIMEOUT)
        tile = sim.cell_box(1, "single")
        self.wait_picture(app, tile, "16:9", "slot 1")
        record = sim.tile_button(tile, "record")
        self.screen.click(*record)
        ok = self.dialog_button(app, PRIMARY, "the missing-encoder notice's OK button")
        self.shot("encoder-notice", window)
        self.assertGreater(ok[2], 1280 / 2 + 420 / 2 - 20 - 8, "OK stands alone at the right edge")
        self.screen.click(*centre(ok))
        self.wait_box(app, DIALOG_AREA, PRIMARY, "the notice to close", present=False)
        self.assertFalse(grid.recording_look(self.screen, record), "a recording started")
        self.assertEqual([line.raw for line in self.sandbox.log() if "recording-start" in line.message], [])
        folder = os.path.join(self.sandbox.home, "Videos", "PAVO", "Recordings")
        self.assertEqual([path for path in glob.glob(folder + "/**/*", recursive=True) if os.path.isfile(path)], [])
        self.close_and_wait(app, window, 0)


class DiskFullTest(DialogTestCase):
    def test_full_recording_folder_shows_the_notice(self):
        tmpfs = os.environ.get("PAVO_TEST_RECORDING_TMPFS", "")
        if not tmpfs:
            self.skipTest("needs a tmpfs of its own: run through tests/video/run-in-tmpfs.sh")
        base = os.path.join(tmpfs, "recordings-%d" % os.getpid())
        os.makedirs(base)
        self.addCleanup(shutil.rmtree, base, True)
        # The fake desktop tool over xdg-open records what it was asked.
        tool_log = os.path.join(self.sandbox.root, "tools.log")
        tools = os.path.join(self.sandbox.root, "xdg-open")
        shutil.copy(FAKE_TOOL, tools)
        os.chmod(tools, 0o755)
        # Bound over the system's xdg-open where there is one; otherwise the
        # search path, where the application looks next, finds it.
        binds = [(tools, path) for path in ("/usr/bin/xdg-open", "/bin/xdg-open") if os.path.exists(path)][:1]
        env = {"FAKE_TOOL_LOG": tool_log}
        if not binds:
            env["PATH"] = os.path.dirname(tools) + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")
        app, window = self.start(extra={"recordingBasePath": base}, env=env, binds=binds)
        for path in (WIDE[0], NARROW[0]):
            app.wait_for_log(sim.streaming(path), sim.STREAMING_TIMEOUT)
        tiles = [sim.cell_box(slot, "dual") for slot in (1, 2)]
        self.wait_picture(app, tiles[1], "4:3", "slot 2")
        swap_x, swap_y = sim.swap_button()
        self.screen.click(swap_x, swap_y - 32 - 8)  # record all
        ok = h.poll_until(lambda: colour_box(self.screen.grab(), DIALOG_AREA, PRIMARY), 120.0,
                          "the disk-full notice", interval=0.5, context=app.report, abort=app.exit_reason)
        ok = self.dialog_button(app, PRIMARY, "the disk-full notice, standing still")
        self.shot("disk-full", window)

        folder_button = (ok[0] - 8 - 60, centre(ok)[1])
        image = self.screen.grab()
        salvaged = near(image.pixel(*folder_button), (0x36, 0x3A, 0x3F), 12)
        if salvaged:
            self.screen.click(*folder_button)
            line = h.poll_until(lambda: open(tool_log).read() if os.path.exists(tool_log) else None, 20.0,
                                "the fake xdg-open to run", context=app.report)
            name, folder = line.split("\n")[0].split("\x1f")[:2]
            self.assertEqual(name, "xdg-open")
            # The camera manager hands the folder over as a file URL.
            if folder.startswith("file://"):
                folder = urllib.parse.unquote(urllib.parse.urlparse(folder).path)
            # The folder of the recording that finished first, either camera's.
            self.assertTrue(folder.startswith(base + "/Line "), folder)
            self.assertTrue(glob.glob(os.path.join(folder, "*.mp4")), "no saved file in %s" % folder)
            self.assertTrue(colour_box(self.screen.grab(), DIALOG_AREA, PRIMARY), "the folder button closed the notice")
        # Escape closes it like OK.
        self.key("Escape")
        self.wait_box(app, DIALOG_AREA, PRIMARY, "the notice to close", present=False)
        self.assertTrue(salvaged, "no recording was saved, so the notice offered no folder")
        self.close_and_wait(app, window, 0)


if __name__ == "__main__":
    sys.exit(sim.run(__doc__))
