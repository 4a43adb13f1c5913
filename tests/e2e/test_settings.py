#!/usr/bin/env python3
"""Settings of the real binary across restarts: an older settings.json is
migrated into both files on the first start and read back from the INI
store on the next, and the interface comes up in the stored language.

    python3 tests/e2e/test_settings.py --binary build/bin/pavo-camera-manager
"""

import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import test_startup as startup  # noqa: E402

LTS = "os-release-ubuntu-24.04"


class SettingsAcrossRestartsTest(startup.StartupTestCase):
    def config_path(self, *parts):
        return os.path.join(self.sandbox.config, "PAVO", *parts)

    def write_mirror(self, content):
        os.makedirs(self.config_path("CameraManager"), exist_ok=True)
        with open(self.config_path("CameraManager", "settings.json"), "w", encoding="utf-8") as handle:
            json.dump(content, handle)

    def run_once(self, state, env=None):
        app = self.launch(LTS, name=state, env=env)
        app.wait_for_log("startup-timing stage=main-loaded", startup.START_TIMEOUT)
        window = self.screen.wait_for_window(h.MAIN_WINDOW_TITLE, startup.WINDOW_TIMEOUT, app, pid=app.pid)
        self.screen.wait_settled(window)
        self.shot(state, window)
        self.close_and_wait(app, window, 0)
        return app

    def ini_text(self):
        with open(self.config_path("CameraManager.conf"), encoding="utf-8") as handle:
            return handle.read()

    def read_mirror(self):
        with open(self.config_path("CameraManager", "settings.json"), encoding="utf-8") as handle:
            return json.load(handle)

    def event_lines(self, event):
        return [m for m in self.messages() if m.startswith(event + " ")]

    def translation_lines(self):
        return self.event_lines("translation-load")

    def test_older_mirror_is_migrated_and_read_back_after_a_restart(self):
        self.write_mirror({
            "settingsVersion": 5,
            "uiLanguage": "ja",
            "layoutMode": "dual",
            "devicePanelExpanded": False,
            "slots": [{"slotId": "slot-1", "registeredCameraId": "reg_wired001"},
                      {"slotId": "slot-2", "registeredCameraId": "reg_gone0001"}],
            "registeredCameras": [
                {"registeredCameraId": "reg_wired001", "type": "wired", "displayName": "Line A"},
            ],
            "wirelessEndpoints": [
                {"rtspUrl": "rtsp://cam.local/live", "displayName": "Gate", "createdAt": "2024-01-01T00:00:00Z"},
            ],
        })
        self.run_once("first-start")
        self.assertTrue(any(re.match(r"translation-load language=ja source=qrc "
                                     r"resource=pavocameramanager_ja\.qm .* loaded=true$", line)
                            for line in self.translation_lines()), self.translation_lines())

        ini = self.ini_text()
        self.assertRegex(ini, r"(?m)^settingsVersion=11$")
        self.assertRegex(ini, r"(?m)^language=ja$")
        self.assertRegex(ini, r"(?m)^leftPanelCollapsed=true$")
        mirror = self.read_mirror()
        self.assertEqual(mirror["settingsVersion"], 11)
        self.assertEqual(mirror["layoutMode"], "dual")
        self.assertEqual(mirror["slots"][0], {"slotId": "slot-1", "registeredCameraId": "reg_wired001"})
        self.assertNotIn("wirelessEndpoints", mirror)
        cameras = {c["registeredCameraId"]: c for c in mirror["registeredCameras"]}
        self.assertIn("reg_wired001", cameras)
        promoted = [c for c in cameras.values() if c.get("type") == "wireless"]
        self.assertEqual([c["rtspUrl"] for c in promoted], ["rtsp://cam.local/live"])

        # The second start reads the INI store (the mirror is ignored once
        # the INI store has keys) and writes nothing new.
        self.write_mirror({"settingsVersion": 11, "uiLanguage": "en"})
        before = self.ini_text()
        self.run_once("second-start")
        lines = self.translation_lines()
        self.assertTrue(lines[-1].startswith("translation-load language=ja "), lines)
        self.assertEqual(self.ini_text(), before)

        # The INI store, marked one version older, makes the third start
        # write back what it read over the stub mirror above: the registry
        # and the layout have to come out of the INI store.
        with open(self.config_path("CameraManager.conf"), "w", encoding="utf-8") as handle:
            handle.write(re.sub(r"(?m)^settingsVersion=11$", "settingsVersion=10", before))
        self.run_once("third-start")
        again = self.read_mirror()
        self.assertEqual(again["uiLanguage"], "ja")
        for member in ("layoutMode", "slots", "registeredCameras", "selectedSlotId", "leftPanelCollapsed"):
            self.assertEqual(again[member], mirror[member], member)
        self.assertRegex(self.ini_text(), r"(?m)^settingsVersion=11$")

    def last_message(self, event):
        lines = self.event_lines(event)
        self.assertTrue(lines, "no %s line" % event)
        return lines[-1]

    def test_each_interface_language_starts_in_its_font(self):
        # The screenshots are for people to look at; the log says which font
        # the window holds and which font the policy chose for the language.
        started = {}
        for language in ("ko", "en", "ja"):
            with self.subTest(language=language):
                self.write_mirror({"settingsVersion": 11, "uiLanguage": language})
                if os.path.exists(self.config_path("CameraManager.conf")):
                    os.remove(self.config_path("CameraManager.conf"))
                self.run_once("language-" + language)
                self.assertTrue(self.translation_lines()[-1].startswith(
                    "translation-load language=%s " % language), self.translation_lines())
                policy = dict(re.findall(r'(\w+)Family="([^"]*)"', self.last_message("font-policy-ready")))
                interface = re.match(r'font-interface language="([^"]*)" family="([^"]*)" pixelSize=16 ',
                                     self.last_message("font-interface"))
                self.assertIsNotNone(interface, self.last_message("font-interface"))
                self.assertEqual(interface.group(1), language)
                self.assertEqual(interface.group(2), policy[language])
                started[language] = interface.group(2)
        # Three different fonts, so the comparison above tells them apart.
        self.assertEqual(len(set(started.values())), 3, started)


if __name__ == "__main__":
    sys.exit(startup.main())
