#!/usr/bin/env python3
"""The main page of the real binary with two registered cameras: it comes up
in each interface language with the side panel open and collapsed, without a
QML warning from the page, and the header's language choice re-translates it
while it runs.

    python3 tests/e2e/test_main_window.py --binary build/bin/pavo-camera-manager

E2E_SCREENSHOT_DIR, when set, receives a PNG of each state for people to
look at.
"""

import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import test_startup as startup  # noqa: E402

from Xlib import X  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

LTS = "os-release-ubuntu-24.04"

# A wired camera the operator named, with its serial number and model, and
# the wireless camera under its network name. The name carries markup, which
# must show as typed.
CAMERAS = [
    {"registeredCameraId": "reg_wired001", "type": "wired", "displayName": "Line <b>A</b>",
     "nameUserEdited": True, "serialNumber": "20240117", "cameraModel": "KRT310",
     "stableKey": "usb:1209:0001#PAVO0001", "createdAt": "2025-01-01T00:00:00Z"},
    {"registeredCameraId": "reg_wless001", "type": "wireless", "displayName": "TARK_00AB",
     "nameUserEdited": False, "rtspUrl": "rtsp://192.168.10.1/live", "cameraModel": "ZQ4+",
     "createdAt": "2025-01-02T00:00:00Z"},
]

# The page's own files: a warning from one of them is a fault of the page.
PAGE_FILES = ("Main", "HeaderToolbar", "SplitModeButton", "LanguageComboBox", "SidePanel",
              "RegisteredCameraList", "RegisteredCameraCard", "CardActionButton",
              "RecordingFolderFooter", "VideoArea", "GuidanceOverlay", "DevicePanelPullTab",
              "DialogStandIn", "SettingsDrawerStandIn", "ThemedDialog", "ThemedDialogBody", "DialogButton",
              "CloseIconButton", "RegistryRefusal", "RenameDialog", "EncoderUnavailableDialog",
              "LayoutModeConfirmDialog", "UnregisterConfirmDialog", "DiskFullDialog")
PAGE_WARNING = re.compile(r"qrc:/qt/qml/PAVOCameraManager/qml/(?:%s|\w+StandIn)\.qml"
                          % "|".join(PAGE_FILES))

# Where the header puts the language combo box and its list: 20 px from the
# bar's right end, centred in the 56 px bar; the list opens 6 px below it
# with 4 px padding and 32 px rows.
HEADER_RIGHT_MARGIN = 20
HEADER_HEIGHT = 56
COMBO_HEIGHT = 32
LIST_TOP_GAP = 6
LIST_PADDING = 4
ROW_HEIGHT = 32


class MainWindowTest(startup.StartupTestCase):
    def config_path(self, *parts):
        return os.path.join(self.sandbox.config, "PAVO", *parts)

    def write_settings(self, language, collapsed):
        # Only the mirror is written: with an empty INI store the mirror is
        # what the application reads.
        if os.path.exists(self.config_path("CameraManager.conf")):
            os.remove(self.config_path("CameraManager.conf"))
        os.makedirs(self.config_path("CameraManager"), exist_ok=True)
        with open(self.config_path("CameraManager", "settings.json"), "w", encoding="utf-8") as handle:
            json.dump({"settingsVersion": 11, "uiLanguage": language, "layoutMode": "dual",
                       "leftPanelCollapsed": collapsed, "registeredCameras": CAMERAS,
                       "slots": [{"slotId": "slot-1", "registeredCameraId": "reg_wired001"},
                                 {"slotId": "slot-2", "registeredCameraId": ""}]}, handle)

    def start(self, state):
        app = self.launch(LTS, name=state)
        app.wait_for_log("startup-timing stage=main-loaded", startup.START_TIMEOUT)
        window = self.screen.wait_for_window(h.MAIN_WINDOW_TITLE, startup.WINDOW_TIMEOUT, app, pid=app.pid)
        # The splash goes right after the page has loaded.
        time.sleep(0.5)
        self.screen.wait_settled(window)
        return app, window

    def page_warnings(self):
        return [line.raw for line in self.sandbox.log() if PAGE_WARNING.search(line.message)]

    def click(self, window, x, y):
        display = self.screen.display
        xtest.fake_input(display, X.MotionNotify, x=window.x + x, y=window.y + y)
        display.sync()
        time.sleep(0.15)
        xtest.fake_input(display, X.ButtonPress, 1)
        display.sync()
        time.sleep(0.05)
        xtest.fake_input(display, X.ButtonRelease, 1)
        display.sync()

    def ini_text(self):
        with open(self.config_path("CameraManager.conf"), encoding="utf-8") as handle:
            return handle.read()

    def test_each_language_with_the_panel_open_and_collapsed(self):
        for language in ("ko", "en", "ja"):
            for collapsed in (False, True):
                state = "%s-%s" % (language, "collapsed" if collapsed else "open")
                with self.subTest(state=state):
                    self.write_settings(language, collapsed)
                    app, window = self.start(state)
                    self.assertEqual((window.width, window.height), (1280, 800))
                    self.shot(state, window)
                    self.close_and_wait(app, window, 0)
                    self.assertEqual(self.page_warnings(), [], app.report())
                    # The page writes the collapse choice only from its pull tab.
                    self.assertRegex(self.ini_text(), r"(?m)^leftPanelCollapsed=%s$"
                                     % ("true" if collapsed else "false"))

    def test_language_choice_retranslates_the_running_page(self):
        self.write_settings("ko", False)
        app, window = self.start("switch-before")
        self.shot("before", window)

        # The combo box is as wide as its widest label plus 37 px; its middle
        # lies well inside it wherever the label widths put its left edge.
        combo_x = window.width - HEADER_RIGHT_MARGIN - 30
        combo_top = (HEADER_HEIGHT - COMBO_HEIGHT) // 2
        self.click(window, combo_x, combo_top + COMBO_HEIGHT // 2)
        time.sleep(0.5)
        self.shot("list-open", window)
        english_row = combo_top + COMBO_HEIGHT + LIST_TOP_GAP + LIST_PADDING + ROW_HEIGHT + ROW_HEIGHT // 2
        self.click(window, combo_x, english_row)

        h.poll_until(lambda: re.search(r"(?m)^language=en$", self.ini_text()), 10.0,
                     "the language choice to be saved", context=app.report)
        app.wait_for_log(re.compile(r"^translation-load language=en .* loaded=true$"), 10.0)
        time.sleep(0.5)
        self.screen.wait_settled(window)
        self.shot("after", window)
        self.close_and_wait(app, window, 0)
        self.assertEqual(self.page_warnings(), [], app.report())


if __name__ == "__main__":
    sys.exit(startup.main())
