"""Simulated wired cameras for the end-to-end cases: the real binary loads
the test camera plug-in of tests/sim through GST_PLUGIN_PATH and follows its
control file, so a case plugs and unplugs cameras by rewriting that file.

Also here: the settings a case starts with (registered cameras and slots),
the main page's geometry with the side panel collapsed, and a reading of the
test camera's colour bars off the screen.
"""

import argparse
import glob
import hashlib
import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import test_startup as startup  # noqa: E402

LTS = "os-release-ubuntu-24.04"
PLUGIN = os.path.join(h.REPO_ROOT, "build", "tests", "sim", "gst-test-plugins", "libgstpavotestcam.so")

CAPS_720P = "video/x-raw,format=YUY2,width=1280,height=720,framerate=30/1"
# A 4:3 camera: the tile crops it to 16:9, which moves its colour bars, so a
# case can tell it from a 16:9 one on the screen.
CAPS_VGA = "video/x-raw,format=YUY2,width=640,height=480,framerate=30/1"

MANAGER_LOG_TIMEOUT = 30.0
STREAMING_TIMEOUT = 45.0
# The screen follows the camera manager through the QML bindings and the
# next rendered frame; on a loaded machine with software GL that can lag.
SCREEN_TIMEOUT = 20.0


def stable_key(path):
    """The key of a wired device on a machine without /dev/v4l links."""
    return "v4l2:" + path


def camera_id(path):
    return "cam_" + hashlib.md5(stable_key(path).encode("utf-8")).hexdigest()[:12]


def streaming(path):
    """The camera manager's line for the first frame of a wired preview."""
    return re.compile(r"^wired-preview-streaming cameraId=%s " % camera_id(path))


def wired_registration(registered_id, name, path, model):
    return {"registeredCameraId": registered_id, "type": "wired", "displayName": name,
            "nameUserEdited": True, "serialNumber": "2024%04d" % int(re.sub(r"\D", "", path) or 0),
            "cameraModel": model, "stableKey": stable_key(path), "createdAt": "2025-01-01T00:00:00Z"}


def write_settings(sandbox, cameras, slot_1="", slot_2="", layout="dual", language="en", collapsed=True,
                   extra=None):
    """The JSON mirror alone, which the application reads while its INI
    store is empty. The side panel starts collapsed unless told otherwise,
    so the video area spans the window and the page geometry below holds.
    extra: more top-level settings keys."""
    folder = os.path.join(sandbox.config, "PAVO", "CameraManager")
    os.makedirs(folder, exist_ok=True)
    settings = {"settingsVersion": 11, "uiLanguage": language, "layoutMode": layout,
                "leftPanelCollapsed": collapsed, "registeredCameras": cameras,
                "slots": [{"slotId": "slot-1", "registeredCameraId": slot_1},
                          {"slotId": "slot-2", "registeredCameraId": slot_2}]}
    settings.update(extra or {})
    with open(os.path.join(folder, "settings.json"), "w", encoding="utf-8") as handle:
        json.dump(settings, handle)


def stored_slots(sandbox):
    """slot id -> registered camera id, as the running application last
    saved them to its settings mirror."""
    mirror = os.path.join(sandbox.config, "PAVO", "CameraManager", "settings.json")
    try:
        with open(mirror, encoding="utf-8") as handle:
            slots = json.load(handle).get("slots", [])
    except (OSError, ValueError):
        return {}
    return {entry.get("slotId"): entry.get("registeredCameraId", "") for entry in slots}


class ControlFile:
    """The devices the test plug-in shows the application: one line per
    device, "path|display name|caps". Written whole and renamed into place,
    so a poll of the plug-in never sees half of it."""

    def __init__(self, sandbox):
        self.path = os.path.join(sandbox.root, "test-cameras")
        self.devices = {}

    def plug(self, path, name, caps=CAPS_720P):
        self.devices[path] = (name, caps)
        self._write()
        return time.time()

    def unplug(self, path):
        self.devices.pop(path, None)
        self._write()
        return time.time()

    def _write(self):
        temporary = self.path + ".new"
        with open(temporary, "w", encoding="utf-8") as handle:
            for path, (name, caps) in sorted(self.devices.items()):
                handle.write("%s|%s|%s\n" % (path, name, caps))
        os.replace(temporary, self.path)


def _system_v4l2_plugins():
    found = set()
    for pattern in ("/usr/lib/*/gstreamer-1.0/libgstvideo4linux2.so", "/usr/lib/gstreamer-1.0/libgstvideo4linux2.so",
                    "/usr/lib64/gstreamer-1.0/libgstvideo4linux2.so"):
        found.update(os.path.realpath(path) for path in glob.glob(pattern))
    return sorted(found)


class CameraTestCase(startup.StartupTestCase):
    """A case of its own display the size of the main window, so that a
    screenshot shows the window alone and screen coordinates are window
    coordinates."""

    def setUp(self):
        if not os.path.isfile(PLUGIN):
            raise h.HarnessError("test camera plug-in not built: %s" % PLUGIN)
        self.xvfb = h.Xvfb(1280, 800).start()
        self.addCleanup(self.xvfb.stop)
        self.sandbox = self.new_sandbox()
        self.screen = h.Screen(self.xvfb.display_name)
        self.addCleanup(self.screen.close)
        self.cameras = ControlFile(self.sandbox)

    def launch_with_cameras(self, name="app", env=None):
        """The real binary with the test plug-in. The system's V4L2 plug-in
        is replaced by an empty file in the app's mount namespace: loaded
        after ours it would take the element name v4l2src back, and its
        source cannot open a simulated device."""
        empty = os.path.join(self.sandbox.root, "no-plugin.so")
        open(empty, "wb").close()
        binds = [(empty, path) for path in _system_v4l2_plugins()]
        env = dict(env or {}, GST_PLUGIN_PATH=os.path.dirname(PLUGIN), PAVO_TESTCAM_CONTROL=self.cameras.path)
        app = self.launch(LTS, name=name, env=env, binds=binds)
        app.wait_for_log("startup-timing stage=main-loaded", startup.START_TIMEOUT)
        window = self.screen.wait_for_window(h.MAIN_WINDOW_TITLE, startup.WINDOW_TIMEOUT, app, pid=app.pid)
        if (window.x, window.y, window.width, window.height) != (0, 0, 1280, 800):
            raise h.HarnessError("the page geometry assumes a 1280x800 window at 0,0: %r" % window)
        return app, window

    # Log lines of the camera manager and the player.

    def matching(self, needle):
        return [line for line in self.sandbox.log() if h._matches(line, needle)]

    def wait_next(self, app, needle, after, timeout=MANAGER_LOG_TIMEOUT):
        """Waits for a line matching needle beyond the first `after` lines
        of the log; returns it."""
        def found():
            for line in self.sandbox.log()[after:]:
                if h._matches(line, needle):
                    return line
            return None
        what = "log line %r" % (needle.pattern if hasattr(needle, "pattern") else needle)
        return h.poll_until(found, timeout, what, context=app.report, abort=app.exit_reason)

    def mark(self):
        return len(self.sandbox.log())

    def since(self, mark):
        return self.sandbox.log()[mark:]

    def wait_screen(self, condition, what, app, timeout=SCREEN_TIMEOUT):
        return h.poll_until(condition, timeout, what, interval=0.2, context=app.report, abort=app.exit_reason)


    def wait_picture(self, app, tile, wanted, what, timeout=SCREEN_TIMEOUT):
        """Waits until the tile's video surface shows `wanted` ("16:9",
        "4:3" or None for no live picture)."""
        surface = tile_surface(tile)

        def seen():
            shown = picture(self.screen.grab(), surface)
            return (shown or "nothing") if shown == wanted else None
        self.wait_screen(seen, "%s to show %s" % (what, wanted or "no live picture"), app, timeout)

    def wait_slot_picture(self, app, slot, layout, wanted):
        """wanted None waits for the slot to show no live video."""
        self.wait_picture(app, cell_box(slot, layout), wanted, "slot %d" % slot)

    # The empty slot's camera picker: a 170 px combo box centred under the
    # empty-slot captions. Its height depends on the fonts, so it is found
    # on the screen: the first row, looking down from the cell's middle, in
    # which the picker's frame differs from the cell's flat background.

    def find_picker(self, app, cell):
        x = cell.x + cell.width / 2 + 70  # inside the picker, right of the captions

        def found():
            image = self.screen.grab(int(x), int(cell.y), 1, int(cell.height))
            background = image.pixel(x, cell.y + 4)
            top = None
            for y in range(int(cell.y + cell.height / 2), int(cell.y + cell.height - 8)):
                if top is None and image.pixel(x, y) != background:
                    top = y
                elif top is not None and image.pixel(x, y) == background:
                    # The control is 34 px high with its frame; anything
                    # else (the last frame of a tile going away) is not it.
                    return (cell.x + cell.width / 2, (top + y) / 2) if 30 <= y - top <= 38 else None
            return None

        def found_twice():
            first = found()
            time.sleep(0.2)
            return first if first and found() == first else None
        return self.wait_screen(found_twice, "the camera picker of an empty slot", app)

    def open_picker(self, app, picker, count):
        """Clicks the picker and waits for its list; returns the centres of
        its first `count` rows. The list opens below the 34 px control,
        overlapping its bottom edge by 1 px, with 4 px padding and 34 px
        rows."""
        rows = [(picker[0], picker[1] + 17 - 1 + 4 + 34 * index + 17) for index in range(count)]
        # Its frame and the highlight of the current row change the column
        # below the control; the list's own background may be the cell's.
        x, top = int(picker[0] + 70), int(picker[1] + 20)
        height = int(rows[-1][1]) + 17 - top

        def column():
            return self.screen.grab(x, top, 1, height).rgb

        def still():
            first = column()
            time.sleep(0.2)
            return first if column() == first else None
        before = self.wait_screen(still, "the screen below the camera picker to settle", app)
        self.screen.click(*picker)
        self.wait_screen(lambda: column() != before, "the camera picker's list to open", app)
        return rows


    # The wired reconnect dialog: 420 px wide, centred on the window, in the
    # dialog surface colour. A registered wired camera comes back only
    # through it, so a case that starts with or replugs one pairs it here
    # as the operator does: a device chosen in each camera's row, then the
    # connect button at the right end of the footer.

    RECONNECT_WIDTH = 420
    DIALOG_SURFACE = (0x27, 0x2A, 0x2D)
    PRIMARY = (0x00, 0xB2, 0x80)
    DIALOG_FOOTER_HEIGHT = 68

    def _reconnect_dialog_span(self):
        """Top and bottom of the dialog, from a column left of its rows (its
        header and footer dividers interrupt the surface for a pixel)."""
        x = (WINDOW_W - self.RECONNECT_WIDTH) // 2 + 8
        image = self.screen.grab(x, 0, 1, WINDOW_H)
        rows = [y for y in range(WINDOW_H) if image.pixel(x, y) == self.DIALOG_SURFACE]
        if len(rows) < 150:
            return None
        top = rows[0]
        bottom = top
        for y in rows:
            if y - bottom > 3:
                break
            bottom = y
        return (top, bottom) if bottom - top >= 150 else None

    def _reconnect_combos(self, span):
        """The centres of the device choices, top to bottom: 30 to 38 px
        runs that differ from the dialog surface in a column right of the
        row titles."""
        x = (WINDOW_W + self.RECONNECT_WIDTH) // 2 - 60
        top, bottom = span
        image = self.screen.grab(x, top, 1, bottom - top)
        combos, start = [], None
        for y in range(top + 53, bottom - self.DIALOG_FOOTER_HEIGHT):
            differs = image.pixel(x, y) != self.DIALOG_SURFACE
            if differs and start is None:
                start = y
            elif not differs and start is not None:
                if 30 <= y - start <= 38:
                    combos.append((WINDOW_W // 2, (start + y) / 2))
                start = None
        return combos

    def _latest_candidates(self, after):
        """(device id, eligible registered ids) of the manager's last
        announced candidate list, in its order."""
        line = re.compile(r"^wired-reconnect-candidate deviceId=(\S+) .* eligibleIds=(\S*)$")
        found = [line.match(entry.message) for entry in self.since(after)]
        found = [match for match in found if match]
        latest = []
        for match in reversed(found):
            if match.group(1) in [device for device, _ in latest]:
                break
            latest.insert(0, (match.group(1), match.group(2).split(",")))
        return latest

    def pair_wired_cameras(self, app, pairs, after=0):
        """Pairs each registered camera id of `pairs` with its device path in
        the wired reconnect dialog, once the dialog is up and offers them
        all; waits for the dialog to close and the pairings to be made."""
        wanted = {reg: camera_id(path) for reg, path in pairs.items()}

        def offered():
            latest = self._latest_candidates(after)
            ids = dict(latest)
            return latest if all(device in ids and reg in ids[device] for reg, device in wanted.items()) else None
        candidates = self.wait_screen(offered, "the candidates of %s" % sorted(wanted), app,
                                      timeout=MANAGER_LOG_TIMEOUT)

        def steady_dialog():
            first = self._reconnect_dialog_span()
            time.sleep(0.3)
            return first if first and self._reconnect_dialog_span() == first else None
        span = self.wait_screen(steady_dialog, "the wired reconnect dialog", app)

        # One row per registered camera, in the order the candidates first
        # name them; a row offers the candidates that may be its camera.
        rows = []
        for _, ids in candidates:
            rows.extend(reg for reg in ids if reg and reg not in rows)
        combos = self.wait_screen(lambda: self._reconnect_combos(span) if len(self._reconnect_combos(span)) == len(rows)
                                  else None, "%d device choices in the dialog" % len(rows), app)
        mark = self.mark()
        for reg, combo in zip(rows, combos):
            if reg not in wanted:
                continue
            choices = [device for device, ids in candidates if reg in ids]
            entries = self.open_picker(app, combo, len(choices) + 1)
            self.screen.click(*entries[choices.index(wanted[reg]) + 1])
            time.sleep(0.3)

        connect = ((WINDOW_W + self.RECONNECT_WIDTH) // 2 - 20 - 50, span[1] - self.DIALOG_FOOTER_HEIGHT // 2)
        self.wait_screen(lambda: self.screen.grab(*connect, 1, 1).pixel(*connect) == self.PRIMARY,
                         "the connect button to be enabled", app)
        self.screen.click(*connect)
        for reg in wanted:
            self.wait_next(app, re.compile(r"^wired-reconnect-claim-result ok=true regId=%s " % re.escape(reg)), mark)
        self.wait_screen(lambda: self._reconnect_dialog_span() is None, "the wired reconnect dialog to close", app)


def run(doc):
    """Entry point: --binary as for every end-to-end case, and
    --test-camera-plugin for the plug-in module that CMake built."""
    global PLUGIN
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0], add_help=False)
    parser.add_argument("--test-camera-plugin", default=PLUGIN)
    args, rest = parser.parse_known_args()
    PLUGIN = os.path.abspath(args.test_camera_plugin)
    sys.argv = [sys.argv[0]] + rest
    return startup.main()


# --------------------------------------------------------------------------
# The main page with the side panel collapsed, in window coordinates

HEADER_HEIGHT = 56
GRID_MARGIN = 8
GUTTER = 8
WINDOW_W, WINDOW_H = 1280, 800
GRID = (GRID_MARGIN, HEADER_HEIGHT + GRID_MARGIN,
        WINDOW_W - 2 * GRID_MARGIN, WINDOW_H - HEADER_HEIGHT - 2 * GRID_MARGIN)


class Box:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def at(self, fx, fy):
        """The point at fractions of the width and height."""
        return (self.x + fx * self.width, self.y + fy * self.height)

    def centre(self):
        return self.at(0.5, 0.5)

    def __repr__(self):
        return "Box(%g, %g, %g, %g)" % (self.x, self.y, self.width, self.height)


def grid_box():
    return Box(*GRID)


def cell_box(slot, layout):
    x, y, width, height = GRID
    if layout == "single":
        return Box(x, y, width, height)
    cell = (width - GUTTER) / 2
    return Box(x + (cell + GUTTER) * (slot - 1), y, cell, height)


def tile_surface(tile):
    """The tile's 16:9 video surface between its top and bottom bands."""
    reserved_top, reserved_bottom = 52, 56
    available = max(0.0, tile.height - reserved_top - reserved_bottom)
    width = min(tile.width, available * 16 / 9)
    height = width * 9 / 16
    return Box(tile.x + int((tile.width - width) / 2 + 0.5),
               tile.y + reserved_top + int((available - height) / 2 + 0.5), width, height)


def tile_button(tile, name):
    """Centres of the tile's buttons: the unassign button at the top right,
    fullscreen, settings and record along the bottom band."""
    right, bottom = tile.x + tile.width, tile.y + tile.height
    return {"unassign": (right - 26, tile.y + 26), "fullscreen": (right - 124, bottom - 28),
            "settings": (right - 76, bottom - 28), "record": (right - 28, bottom - 28)}[name]


def swap_button():
    x, y, width, height = GRID
    return (x + width / 2, y + height / 2)


# --------------------------------------------------------------------------
# The test camera's picture: videotestsrc's SMPTE colour bars

BARS = ["white", "yellow", "cyan", "green", "magenta", "red", "blue"]
# The row below the bars of a 16:9 picture; a 4:3 picture cropped to 16:9
# still shows its bars there.
CASTELLATIONS = ["blue", "black", "magenta", "black", "cyan", "black", "white"]


def colour_name(rgb):
    high = [value >= 130 for value in rgb]
    low = [value <= 70 for value in rgb]
    if not all(a or b for a, b in zip(high, low)):
        return "other"
    return {(True, True, True): "white", (True, True, False): "yellow", (False, True, True): "cyan",
            (False, True, False): "green", (True, False, True): "magenta", (True, False, False): "red",
            (False, False, True): "blue", (False, False, False): "black"}[tuple(high)]


def row_colours(image, surface, fy, first=0.0, last=1.0, count=7):
    """Colour names at `count` evenly spaced points of a row of the surface,
    from fraction `first` to `last` of its width (bar centres by default)."""
    names = []
    for index in range(count):
        fx = first + (last - first) * (index + 0.5) / count
        names.append(colour_name(image.pixel(*surface.at(fx, fy))))
    return names


def picture(image, surface):
    """What the surface shows: "16:9" or "4:3" bars of a live test camera,
    or None when they are not there."""
    if row_colours(image, surface, 0.30) != BARS:
        return None
    low = row_colours(image, surface, 0.70)
    if low == CASTELLATIONS:
        return "16:9"
    if low == BARS:
        return "4:3"
    return None


def zoomed_bars_mismatches(image, surface, scale, pan_x=0.0):
    """Where the bars row of a 16:9 picture shown at `scale` about the
    surface's centre and moved right by pan_x pixels does not look so:
    a list of (fraction of the width, expected, seen); empty when it does.
    Points within a sixth of a bar of an edge between bars are not judged."""
    mismatches = []
    for step in range(20):
        fx = (step + 0.5) / 20
        source = 0.5 + (fx - 0.5 - pan_x / surface.width) / scale
        bar = source * len(BARS)
        if not 0 <= bar < len(BARS) or min(bar % 1, 1 - bar % 1) < 1 / 6:
            continue
        seen = colour_name(image.pixel(*surface.at(fx, 0.30)))
        if seen != BARS[int(bar)]:
            mismatches.append((round(fx, 3), BARS[int(bar)], seen))
    return mismatches
