"""Runs the real PAVO Camera Manager binary the way a user would: on its own
X display, with a throw-away home, and with /etc/os-release swapped for a
fixture inside a private mount namespace, so one machine can play every
operating system the start-up gate knows about.

Standard library plus python3-xlib only; the end-to-end tests and the start-up
benchmark both import it.
"""

import ctypes
import datetime
import fcntl
import glob
import json
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib


def _reexec_with_system_python():
    # A pyenv or venv interpreter first on PATH usually lacks the Debian
    # python3-xlib package; the system interpreter has it.
    system_python = "/usr/bin/python3"
    if os.environ.get("PAVO_E2E_REEXEC") or not os.path.exists(system_python):
        return
    if os.path.realpath(sys.executable) == os.path.realpath(system_python):
        return
    os.environ["PAVO_E2E_REEXEC"] = "1"
    sys.stdout.flush()
    sys.stderr.flush()
    os.execv(system_python, [system_python] + sys.argv)


try:
    import Xlib.display
    import Xlib.error
    import Xlib.protocol.event
    from Xlib import X, Xatom
    from Xlib.ext import xtest
except ImportError as error:
    _reexec_with_system_python()
    raise ImportError("the end-to-end harness needs python3-xlib (Debian package python3-xlib): %s"
                      % error) from None

HERE = os.path.dirname(os.path.abspath(__file__))
REPO_ROOT = os.path.dirname(os.path.dirname(HERE))
FIXTURES = os.path.join(HERE, "fixtures")

SKIP_EXIT_CODE = 77
MAIN_WINDOW_TITLE = "PAVO Camera Manager"

# Variables of the calling session that would steer Qt or the app away from
# the display and folders a test gives it.
_DROPPED_PREFIXES = ("QT_", "QML_", "PAVO_", "XDG_", "GST_")
_DROPPED_NAMES = {"WAYLAND_DISPLAY", "APPIMAGE", "DBUS_SESSION_BUS_ADDRESS",
                  "SESSION_MANAGER", "XAUTHORITY", "DESKTOP_SESSION", "GDK_BACKEND",
                  "PAVO_E2E_REEXEC"}

# The application's own QML files and those of its style: a warning that
# names one of them is a fault of the application, whichever case saw it.
APP_QML_FILE = re.compile(r"qrc:/(?:qt/qml/PAVOCameraManager|styles)/")
_WARNING_LEVELS = ("WARN", "ERROR", "FATAL")

_LOG_LINE = re.compile(
    r"^(?P<stamp>\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}) \[(?P<level>[A-Z]+)\] "
    r"(?P<category>[^:]+): (?P<message>.*)$")


class HarnessError(Exception):
    """The harness itself could not do its part (Xvfb, namespaces, ...)."""


class Unavailable(HarnessError):
    """The machine cannot host the test at all; the case should be skipped."""


class WaitTimeout(AssertionError):
    """An awaited condition did not come; reported as a test failure."""


def _die_with_parent():
    """Runs in the child before exec: if the harness is killed (a ctest
    timeout, say) before its clean-up runs, Xvfb and the app go with it
    rather than linger. Kept across exec, so the app inherits it from sh."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(1, signal.SIGKILL, 0, 0, 0)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def fixture(name):
    path = os.path.join(FIXTURES, name)
    if not os.path.isfile(path):
        raise HarnessError("fixture missing: %s" % path)
    return path


def read_os_release(path="/etc/os-release"):
    values = {}
    try:
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                line = line.strip()
                if not line or line.startswith("#") or "=" not in line:
                    continue
                key, value = line.split("=", 1)
                if len(value) >= 2 and value[0] in "\"'" and value[-1] == value[0]:
                    value = value[1:-1]
                values[key] = value
    except OSError:
        pass
    return values


def default_binary():
    return os.path.join(REPO_ROOT, "build", "bin", "pavo-camera-manager")


# --------------------------------------------------------------------------
# Log lines

class LogLine:
    __slots__ = ("raw", "stamp", "level", "category", "message")

    def __init__(self, raw, match):
        self.raw = raw
        self.stamp = match.group("stamp")
        self.level = match.group("level")
        self.category = match.group("category")
        self.message = match.group("message")

    def epoch_ms(self):
        """The stamp is local time with millisecond resolution."""
        moment = datetime.datetime.strptime(self.stamp, "%Y-%m-%d %H:%M:%S.%f")
        return moment.timestamp() * 1000.0

    def __repr__(self):
        return "LogLine(%r)" % self.raw


def parse_log(text):
    """Lines that do not look like log lines are kept out, not fatal: a line
    cut short by a concurrent write is completed on the next poll."""
    lines = []
    for raw in text.splitlines():
        match = _LOG_LINE.match(raw)
        if match:
            lines.append(LogLine(raw, match))
    return lines


def _matches(line, needle):
    if hasattr(needle, "search"):
        return needle.search(line.message) is not None
    return needle in line.message


# --------------------------------------------------------------------------
# Polling

def poll_until(condition, timeout, what, interval=0.05, context=None, abort=None):
    """Calls condition() until it returns a true value, which is returned.
    abort() returning a message ends the wait early (the process exited, say)."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        reason = abort() if abort else None
        if reason:
            value = condition()
            if value:
                return value
            raise WaitTimeout("%s: gave up, %s%s" % (what, reason, _context(context)))
        if time.monotonic() >= deadline:
            raise WaitTimeout("%s: not within %.1f s%s" % (what, timeout, _context(context)))
        time.sleep(interval)


def _context(context):
    if not context:
        return ""
    try:
        text = context()
    except Exception as error:  # context is only for the report
        text = "(no context: %s)" % error
    return "\n" + text if text else ""


# --------------------------------------------------------------------------
# Xvfb and the X display

class Xvfb:
    def __init__(self, width=1920, height=1080, depth=24):
        self.geometry = "%dx%dx%d" % (width, height, depth)
        self.process = None
        self.display_name = None
        self._stderr = None

    def start(self, timeout=15.0):
        if shutil.which("Xvfb") is None:
            raise HarnessError("Xvfb is not installed (Debian package xvfb)")
        read_end, write_end = os.pipe()
        self._stderr = tempfile.TemporaryFile()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                 "-screen", "0", self.geometry],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=self._stderr, start_new_session=True,
                preexec_fn=_die_with_parent)
        finally:
            os.close(write_end)
        try:
            number = self._read_display_number(read_end, timeout)
        finally:
            os.close(read_end)
        self.display_name = ":%s" % number
        return self

    def _read_display_number(self, fd, timeout):
        deadline = time.monotonic() + timeout
        data = b""
        while not data.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                self.stop()
                raise HarnessError("Xvfb did not report its display within %.0f s" % timeout)
            ready, _, _ = select.select([fd], [], [], remaining)
            if not ready:
                continue
            chunk = os.read(fd, 64)
            if not chunk:
                message = self._stderr_text()
                self.stop()
                raise HarnessError("Xvfb exited before reporting a display:\n" + message)
            data += chunk
        return int(data.strip())

    def _stderr_text(self):
        if not self._stderr:
            return ""
        self._stderr.seek(0)
        return self._stderr.read().decode("utf-8", "replace")[-4000:]

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        self.process = None
        if self._stderr:
            self._stderr.close()
            self._stderr = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


def title_matches(actual, wanted):
    """Qt on X11 appends " — <application display name>" to the title of
    every window whose title is not the display name itself."""
    return actual == wanted or actual == "%s \u2014 %s" % (wanted, MAIN_WINDOW_TITLE)


class WindowInfo:
    def __init__(self, window, title, viewable, geometry, pid):
        self.window = window
        self.id = window.id
        self.title = title
        self.viewable = viewable
        self.x, self.y, self.width, self.height = geometry
        self.pid = pid

    def __repr__(self):
        return "<window 0x%x %r %dx%d%s pid=%s>" % (
            self.id, self.title, self.width, self.height,
            "" if self.viewable else " unmapped", self.pid)


class Screen:
    """A client connection to the test display. There is no window manager,
    so the application's top-level windows are the root's children."""

    def __init__(self, display_name):
        self.display = Xlib.display.Display(display_name)
        self.root = self.display.screen().root
        self._atoms = {}

    def close(self):
        try:
            self.display.close()
        except Exception:
            pass

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.display.intern_atom(name)
        return self._atoms[name]

    def _title(self, window):
        prop = window.get_full_property(self.atom("_NET_WM_NAME"), X.AnyPropertyType)
        if prop is None or not prop.value:
            prop = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
        if prop is None:
            return ""
        value = prop.value
        if isinstance(value, bytes):
            return value.decode("utf-8", "replace")
        return str(value)

    def _pid(self, window):
        prop = window.get_full_property(self.atom("_NET_WM_PID"), Xatom.CARDINAL)
        if prop is None or len(prop.value) == 0:
            return None
        return int(prop.value[0])

    def windows(self, title=None, viewable_only=True):
        """Top-level windows, optionally those with this title (see
        title_matches).
        Windows that vanish while being looked at are left out."""
        found = []
        try:
            children = self.root.query_tree().children
        except Xlib.error.XError:
            return found
        for window in children:
            try:
                attributes = window.get_attributes()
                viewable = attributes.map_state == X.IsViewable
                if viewable_only and not viewable:
                    continue
                name = self._title(window)
                if title is not None and not title_matches(name, title):
                    continue
                geometry = window.get_geometry()
                found.append(WindowInfo(window, name, viewable,
                                        (geometry.x, geometry.y, geometry.width, geometry.height),
                                        self._pid(window)))
            except Xlib.error.XError:
                continue
        return found

    def describe(self):
        shown = self.windows()
        return "viewable windows: " + (", ".join(repr(w) for w in shown) if shown else "none")

    def wait_for_window(self, title, timeout=30.0, process=None, pid=None):
        def find():
            for info in self.windows(title):
                if pid is None or info.pid == pid:
                    return info
            return None
        return poll_until(find, timeout, "window %r" % title,
                          context=lambda: self._context(process),
                          abort=process.exit_reason if process else None)

    def wait_window_gone(self, title, timeout=15.0, process=None):
        return poll_until(lambda: not self.windows(title), timeout,
                          "window %r to go away" % title,
                          context=lambda: self._context(process))

    def _context(self, process):
        parts = [self.describe()]
        if process:
            parts.append(process.report())
        return "\n".join(parts)

    def close_window(self, info):
        """What a window manager does when the user clicks the close button:
        a WM_DELETE_WINDOW client message to the window's owner. Destroying
        the window instead would leave the application running."""
        window = info.window if isinstance(info, WindowInfo) else info
        protocols_atom = self.atom("WM_PROTOCOLS")
        delete_atom = self.atom("WM_DELETE_WINDOW")
        prop = window.get_full_property(protocols_atom, Xatom.ATOM)
        if prop is None or delete_atom not in list(prop.value):
            raise AssertionError("window 0x%x does not take WM_DELETE_WINDOW" % window.id)
        event = Xlib.protocol.event.ClientMessage(
            window=window, client_type=protocols_atom,
            data=(32, [delete_atom, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=0)
        self.display.sync()

    def wait_settled(self, info, timeout=3.0, interval=0.15, still=3):
        """Waits until the window's area of the screen has looked the same for
        `still` grabs in a row, so a screenshot shows the state rather than
        a frame not yet painted. Gives up quietly: animation never settles."""
        deadline = time.monotonic() + timeout
        previous, same = None, 0
        while time.monotonic() < deadline:
            try:
                grab = self.root.get_image(max(info.x, 0), max(info.y, 0), info.width, info.height,
                                           X.ZPixmap, 0xFFFFFFFF).data
            except Xlib.error.XError:
                return False
            same = same + 1 if grab == previous else 1
            if same >= still:
                return True
            previous = grab
            time.sleep(interval)
        return False

    def grab(self, x=0, y=0, width=None, height=None):
        """The screen's pixels in a rectangle (the whole screen by default)
        as a ScreenImage."""
        geometry = self.root.get_geometry()
        width = geometry.width - x if width is None else width
        height = geometry.height - y if height is None else height
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data if isinstance(image.data, bytes) else bytes(image.data, "latin-1")
        screen = self.display.screen()
        visual = None
        for depth in screen.allowed_depths:
            for candidate in depth.visuals:
                if candidate.visual_id == screen.root_visual:
                    visual = candidate
        bpp = len(data) // (width * height)
        if bpp != 4 or visual is None:
            raise HarnessError("screen grabs support 32-bit pixels only (got %d bytes each)" % bpp)
        lsb_first = self.display.display.info.image_byte_order == X.LSBFirst

        def byte_of(mask):
            shift = (mask & -mask).bit_length() - 1
            index = shift // 8
            return index if lsb_first else 3 - index

        rgb = bytearray(width * height * 3)
        rgb[0::3] = data[byte_of(visual.red_mask)::4]
        rgb[1::3] = data[byte_of(visual.green_mask)::4]
        rgb[2::3] = data[byte_of(visual.blue_mask)::4]
        return ScreenImage(x, y, width, height, bytes(rgb))

    def screenshot(self, path):
        image = self.grab()
        write_png(path, image.width, image.height, image.rgb)

    # Pointer input through the XTEST extension, as a user's mouse would
    # give it; coordinates are the screen's.

    def _fake(self, kind, detail=0, x=None, y=None):
        if x is None:
            xtest.fake_input(self.display, kind, detail)
        else:
            xtest.fake_input(self.display, kind, x=int(x), y=int(y))
        self.display.sync()

    def move(self, x, y):
        self._fake(X.MotionNotify, x=x, y=y)

    def click(self, x, y, button=1, hover=0.15):
        """hover: time on the spot before pressing, for handlers that look
        at the pointer's position only once it has arrived."""
        self.move(x, y)
        time.sleep(hover)
        self._fake(X.ButtonPress, button)
        time.sleep(0.05)
        self._fake(X.ButtonRelease, button)

    def wheel(self, x, y, notches):
        """notches above 0 turn the wheel away from the user (buttons 4),
        below 0 towards the user (button 5); one event each."""
        self.move(x, y)
        time.sleep(0.1)
        button = 4 if notches > 0 else 5
        for _ in range(abs(notches)):
            self._fake(X.ButtonPress, button)
            self._fake(X.ButtonRelease, button)
            time.sleep(0.1)

    def drag(self, start, end, steps=20, pause=0.02):
        self.move(*start)
        time.sleep(0.1)
        self._fake(X.ButtonPress, 1)
        for step in range(1, steps + 1):
            time.sleep(pause)
            self.move(start[0] + (end[0] - start[0]) * step / steps,
                      start[1] + (end[1] - start[1]) * step / steps)
        time.sleep(0.1)
        self._fake(X.ButtonRelease, 1)


class ScreenImage:
    """RGB pixels of a screen rectangle; pixel() takes screen coordinates."""

    def __init__(self, x, y, width, height, rgb):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.rgb = rgb

    def pixel(self, x, y):
        x, y = int(x) - self.x, int(y) - self.y
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise ValueError("pixel (%d, %d) lies outside the grab" % (x + self.x, y + self.y))
        offset = (y * self.width + x) * 3
        return tuple(self.rgb[offset:offset + 3])


def write_png(path, width, height, rgb):
    stride = width * 3
    raw = b"".join(b"\x00" + rgb[row * stride:(row + 1) * stride] for row in range(height))

    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as handle:
        handle.write(b"\x89PNG\r\n\x1a\n")
        handle.write(chunk(b"IHDR", header))
        handle.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        handle.write(chunk(b"IEND", b""))


class MapWatcher:
    """Records every top-level window that gets mapped from now on, even one
    that is gone again before anybody could look for it."""

    def __init__(self, display_name):
        self.display = Xlib.display.Display(display_name)
        self.root = self.display.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()
        self.mapped = []

    def drain(self):
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == X.MapNotify:
                self.mapped.append(event.window.id)
        return self.mapped

    def close(self):
        try:
            self.display.close()
        except Exception:
            pass


# --------------------------------------------------------------------------
# Per-test folders

class Sandbox:
    """HOME, XDG folders and TMPDIR of one test, removed afterwards. Two
    processes started with the same sandbox count as the same user session.
    A cache folder handed in is shared and kept: runs that should start warm,
    as a user's second launch does, reuse the GStreamer registry and the QML
    cache in it."""

    def __init__(self, prefix="pavo-e2e-", cache=None):
        self.root = tempfile.mkdtemp(prefix=prefix)
        self.home = self._folder("home")
        self.config = self._folder("config")
        self.data = self._folder("data")
        self.cache = cache or self._folder("cache")
        self.runtime = self._folder("runtime", 0o700)
        self.tmp = self._folder("tmp")

    def _folder(self, name, mode=0o755):
        path = os.path.join(self.root, name)
        os.mkdir(path)
        os.chmod(path, mode)
        return path

    @property
    def log_dir(self):
        return os.path.join(self.data, "PAVO", "CameraManager", "logs")

    def log_files(self):
        return sorted(glob.glob(os.path.join(self.log_dir, "pavo-camera-manager-*.log")))

    def log_text(self):
        # Sorted by date, so a run that crossed midnight still reads in order.
        parts = []
        for path in self.log_files():
            try:
                with open(path, encoding="utf-8", errors="replace") as handle:
                    parts.append(handle.read())
            except OSError:
                pass
        return "".join(parts)

    def log(self):
        return parse_log(self.log_text())

    def outputs(self):
        """Standard output and error of every process started in this
        sandbox (see AppProcess)."""
        texts = []
        for path in sorted(glob.glob(os.path.join(self.root, "*.out"))):
            with open(path, encoding="utf-8", errors="replace") as handle:
                texts.append(handle.read())
        return texts

    def qml_warnings(self):
        """Warnings that name the application's own QML files: those of the
        log, and those that reached only the standard streams because they
        came before the log was opened or after it was closed. Every logged
        message is echoed on stderr too; a line the log holds is judged by
        the level logged with it."""
        log = self.log()
        found = [line.raw for line in log
                 if line.level in _WARNING_LEVELS and APP_QML_FILE.search(line.message)]
        logged = [line.message for line in log if APP_QML_FILE.search(line.message)]
        for text in self.outputs():
            for raw in text.splitlines():
                if not APP_QML_FILE.search(raw):
                    continue
                if any(raw == message or raw.endswith(": " + message) for message in logged):
                    continue
                found.append(raw)
        return found

    def check_qml_warnings(self):
        """Fails the case that ran this sandbox's processes on any warning
        from the application's own QML files."""
        found = self.qml_warnings()
        if found:
            shown = found[:40] + (["... %d more" % (len(found) - 40)] if len(found) > 40 else [])
            raise AssertionError("QML warnings from the application's own files:\n" + "\n".join(shown))

    def environment(self, display_name, extra=None):
        env = {key: value for key, value in os.environ.items()
               if key not in _DROPPED_NAMES and not key.startswith(_DROPPED_PREFIXES)}
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config,
            "XDG_DATA_HOME": self.data,
            "XDG_CACHE_HOME": self.cache,
            "XDG_RUNTIME_DIR": self.runtime,
            "TMPDIR": self.tmp,
            "DISPLAY": display_name,
            "QT_QPA_PLATFORM": "xcb",
        })
        if extra:
            env.update(extra)
        return env

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


# --------------------------------------------------------------------------
# Mount namespace

_namespace_prefix = None
_namespace_problem = None


def _probe_namespace(prefix):
    probe = fixture("os-release-ubuntu-24.04")
    try:
        result = subprocess.run(
            prefix + ["sh", "-c", 'mount --bind "$1" /etc/os-release && exec cat /etc/os-release',
                      "sh", probe],
            stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
    except (OSError, subprocess.TimeoutExpired) as error:
        return str(error)
    if result.returncode == 0 and read_os_release_text(result.stdout.decode()).get("ID") == "ubuntu":
        return None
    return (result.stderr.decode("utf-8", "replace").strip()
            or "exit code %d" % result.returncode)


def read_os_release_text(text):
    values = {}
    for line in text.splitlines():
        if "=" in line:
            key, value = line.strip().split("=", 1)
            values[key] = value.strip("\"'")
    return values


def namespace_prefix():
    """The unshare command line that gives a private mount namespace in
    which the harness may bind a file over /etc/os-release; Unavailable says
    why there is none."""
    global _namespace_prefix, _namespace_problem
    if _namespace_prefix is not None:
        return _namespace_prefix
    if _namespace_problem is not None:
        raise Unavailable(_namespace_problem)
    if shutil.which("unshare") is None:
        _namespace_problem = "unshare (util-linux) is not installed"
        raise Unavailable(_namespace_problem)
    candidates = []
    if os.geteuid() == 0:
        candidates.append(["unshare", "-m", "--propagation", "private"])
    candidates.append(["unshare", "-r", "-m", "--propagation", "private"])
    problems = []
    for prefix in candidates:
        problem = _probe_namespace(prefix)
        if problem is None:
            _namespace_prefix = prefix
            return prefix
        problems.append("%s: %s" % (" ".join(prefix), problem))
    _namespace_problem = ("no private mount namespace to put an os-release fixture in ("
                          + "; ".join(problems) + ")")
    raise Unavailable(_namespace_problem)


def launch_command(binary, os_release, binds=()):
    """os_release None runs the binary against the machine's own file.
    binds are more (source, target) pairs to mount over fixed paths in the
    same namespace: one file over another, or a folder over a folder."""
    pairs = ([(os_release, "/etc/os-release")] if os_release is not None else []) + list(binds)
    if not pairs:
        return [binary]
    mounts = " && ".join('mount --bind "${%d}" "${%d}"' % (2 * i + 2, 2 * i + 3) for i in range(len(pairs)))
    arguments = [value for pair in pairs for value in pair]
    return namespace_prefix() + ["sh", "-c", '%s && exec "$1"' % mounts, "sh", binary] + arguments


# --------------------------------------------------------------------------
# The application process

class AppProcess:
    def __init__(self, binary, sandbox, display_name, os_release=None, env=None, name="app", binds=()):
        if not os.access(binary, os.X_OK):
            raise HarnessError("binary not found or not executable: %s" % binary)
        self.sandbox = sandbox
        self.name = name
        self._output_path = os.path.join(sandbox.root, "%s-%d.out" % (name, len(os.listdir(sandbox.root))))
        command = launch_command(binary, os_release, binds)
        self._output = open(self._output_path, "wb")
        self.started_at = time.time()
        self.process = subprocess.Popen(
            command, env=sandbox.environment(display_name, env),
            stdin=subprocess.DEVNULL, stdout=self._output, stderr=subprocess.STDOUT,
            cwd=sandbox.home, start_new_session=True, preexec_fn=_die_with_parent)
        self.pid = self.process.pid

    @property
    def returncode(self):
        return self.process.poll()

    def exit_reason(self):
        code = self.process.poll()
        return None if code is None else "%s exited with code %d" % (self.name, code)

    def output(self):
        try:
            with open(self._output_path, encoding="utf-8", errors="replace") as handle:
                return handle.read()
        except OSError:
            return ""

    def report(self):
        code = self.process.poll()
        state = "running" if code is None else "exit code %d" % code
        return ("--- %s (%s) log (tail):\n%s\n--- %s stdout/stderr (tail):\n%s" % (
            self.name, state, _tail(self.sandbox.log_text(), 40), self.name, _tail(self.output(), 15)))

    def wait_for_log(self, needle, timeout=30.0, count=1, level=None):
        """Waits until the shared log holds `count` lines whose message
        contains needle (a string or compiled regex); returns the last of them."""
        def found():
            hits = [line for line in self.sandbox.log()
                    if _matches(line, needle) and (level is None or line.level == level)]
            return hits[count - 1] if len(hits) >= count else None
        what = "log line %r" % (needle.pattern if hasattr(needle, "pattern") else needle)
        return poll_until(found, timeout, what, context=self.report, abort=self.exit_reason)

    def wait_exit(self, timeout=20.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise WaitTimeout("%s did not exit within %.1f s\n%s" % (self.name, timeout, self.report()))

    def kill(self):
        """Ends the whole process group: unshare, sh and the app, whichever
        are still there."""
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                pass
        else:
            # The leader is gone, but a child it forked may linger.
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        if not self._output.closed:
            self._output.close()


def _tail(text, count, width=300):
    lines = text.splitlines()[-count:]
    if not lines:
        return "(empty)"
    return "\n".join(line if len(line) <= width else line[:width] + " ..." for line in lines)


def save_screenshot(screen, name, settle=None):
    """Only when E2E_SCREENSHOT_DIR is set: an image of each state for people
    to look at. The tests never compare images. settle is the window the
    state is about; its area is given a moment to finish painting."""
    folder = os.environ.get("E2E_SCREENSHOT_DIR")
    if not folder:
        return None
    os.makedirs(folder, exist_ok=True)
    if settle is not None:
        screen.wait_settled(settle)
    path = os.path.join(folder, re.sub(r"[^A-Za-z0-9_.-]+", "-", name) + ".png")
    screen.screenshot(path)
    return path


# --------------------------------------------------------------------------
# A wireless camera's network: tests/sim/run-with-camera-network.sh puts the
# whole case on a PC linked to a camera's namespace, with the fake nmcli over
# /usr/bin; the camera simulator runs in that namespace.

CAMERA_ADDRESS = "192.168.10.1"


def default_camera_simulator():
    return os.path.join(REPO_ROOT, "build", "tests", "sim", "pavo-camera-sim")


def camera_namespace():
    """(namespace file, camera's link name) of the runner, or Unavailable."""
    netns = os.environ.get("PAVO_TEST_CAMERA_NETNS")
    if not netns or not os.path.exists(netns):
        raise Unavailable("not run under tests/sim/run-with-camera-network.sh (no camera namespace)")
    return netns, os.environ.get("PAVO_TEST_CAMERA_LINK", "pavo-cam0")


class FakeNmcli:
    """The fake nmcli's folder in a sandbox: its scenario (the PC's Wi-Fi
    state and scripted answers) and the calls it recorded, each with its
    argv, environment, standard input and password file."""

    def __init__(self, sandbox, state=None, rules=()):
        self.folder = os.path.join(sandbox.root, "nmcli")
        os.mkdir(self.folder)
        scenario = {"state": dict(state or {}), "rules": list(rules)}
        with open(os.path.join(self.folder, "scenario.json"), "w", encoding="utf-8") as handle:
            json.dump(scenario, handle)

    @staticmethod
    def associated(ssid):
        """The state of a PC whose Wi-Fi is on and, unless ssid is empty,
        associated with that network."""
        if not ssid:
            return {"radio": "enabled", "devices": "wifi:disconnected\n", "active": "", "ssids": {}}
        return {"radio": "enabled", "devices": "wifi:connected\n", "active": "%s:802-11-wireless\n" % ssid,
                "ssids": {ssid: ssid}}

    def environment(self):
        return {"FAKE_NMCLI_DIR": self.folder}

    def state(self):
        with open(os.path.join(self.folder, "scenario.json"), encoding="utf-8") as handle:
            return json.load(handle).get("state", {})

    def rules(self):
        with open(os.path.join(self.folder, "scenario.json"), encoding="utf-8") as handle:
            return json.load(handle).get("rules", [])

    def update(self, state=None, rules=None):
        """Changes the scenario under the tool's own lock, so no call reads
        it half written: state keys merged, rules replaced when given."""
        path = os.path.join(self.folder, "scenario.json")
        with open(os.path.join(self.folder, "lock"), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            with open(path, encoding="utf-8") as handle:
                scenario = json.load(handle)
            scenario.setdefault("state", {}).update(state or {})
            if rules is not None:
                scenario["rules"] = list(rules)
            with open(path + ".tmp", "w", encoding="utf-8") as handle:
                json.dump(scenario, handle)
            os.replace(path + ".tmp", path)

    def calls(self):
        try:
            with open(os.path.join(self.folder, "calls.jsonl"), encoding="utf-8") as handle:
                return [json.loads(line) for line in handle if line.strip()]
        except OSError:
            return []


class CameraSimulator:
    """tests/sim's pavo-camera-sim in the camera's namespace: the HTTP API on
    port 80 and RTSP on 554 at the access-point address, following a
    control file (keys at the top of camera-simulator-main.cpp). control()
    rewrites the file and waits until the simulator has applied it."""

    def __init__(self, binary, sandbox, nmcli=None, **control):
        if not os.access(binary, os.X_OK):
            raise HarnessError("camera simulator not built: %s" % binary)
        self.binary = binary
        self.sandbox = sandbox
        self.nmcli = nmcli
        self.control_path = os.path.join(sandbox.root, "camera-control")
        self._output_path = os.path.join(sandbox.root, "camera-sim.log")
        self._values = {}
        self._revision = 0
        self.process = None
        self._write(control)

    def start(self, timeout=20.0):
        netns, link = camera_namespace()
        command = ["nsenter", "--net=" + netns, self.binary, "--control", self.control_path,
                   "--address", CAMERA_ADDRESS, "--link", link]
        if self.nmcli is not None:
            command += ["--nmcli-dir", self.nmcli.folder]
        self._output = open(self._output_path, "wb")
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=self._output,
                                        stderr=subprocess.STDOUT, start_new_session=True,
                                        preexec_fn=_die_with_parent)
        self.wait_for("ready", timeout=timeout)
        return self

    def exit_reason(self):
        code = self.process.poll() if self.process else None
        return None if code is None else "the camera simulator exited with code %d" % code

    def lines(self):
        """Its report lines, "camera-sim " taken off."""
        try:
            with open(self._output_path, encoding="utf-8", errors="replace") as handle:
                text = handle.read()
        except OSError:
            return []
        return [line[len("camera-sim "):] for line in text.splitlines() if line.startswith("camera-sim ")]

    def mark(self):
        return len(self.lines())

    def report(self):
        return "--- camera simulator (tail):\n" + _tail("\n".join(self.lines()), 20)

    def wait_for(self, needle, after=0, timeout=20.0):
        """A report line beyond the first `after` that starts with needle
        (or that a compiled regex finds)."""
        def found():
            for line in self.lines()[after:]:
                if (needle.search(line) if hasattr(needle, "search") else line.startswith(needle)):
                    return line
            return None
        what = "camera simulator line %r" % (needle.pattern if hasattr(needle, "pattern") else needle)
        return poll_until(found, timeout, what, context=self.report, abort=self.exit_reason)

    def _write(self, changes):
        self._values.update({key: str(value) for key, value in changes.items()})
        self._revision += 1
        temporary = self.control_path + ".new"
        with open(temporary, "w", encoding="utf-8") as handle:
            handle.write("".join("%s=%s\n" % item for item in sorted(self._values.items())))
            handle.write("revision=%d\n" % self._revision)
        os.replace(temporary, self.control_path)
        return self._revision

    def control(self, timeout=20.0, **changes):
        """Changes keys of the control file (the others stay) and waits until
        the simulator has applied them."""
        after = self.mark()
        revision = self._write(changes)
        return self.wait_for("control revision=%d " % revision, after=after, timeout=timeout)

    def stop(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        if not self._output.closed:
            self._output.close()
        self.process = None
