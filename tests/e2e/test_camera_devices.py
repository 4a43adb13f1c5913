#!/usr/bin/env python3
"""The camera manager of the real binary with simulated wired cameras: the
devices it discovers, unplug and replug while previewing, and the slots driving the
previews, one start at a time and never more than two cameras at once.

    python3 tests/e2e/test_camera_devices.py --binary build/bin/pavo-camera-manager \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so

E2E_SCREENSHOT_DIR, when set, receives a PNG of each state for people to
look at.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import simcams as sim  # noqa: E402

DEVICE_LINE = re.compile(
    r"^camera-device cameraId=(?P<id>\S+) deviceName=(?P<name>.*?) deviceApi=(?P<api>\S*) "
    r"devicePath=(?P<path>\S*) stableKey=(?P<key>\S+) keyKind=(?P<kind>\S+) usbVid=\S* usbPid=\S* "
    r"cameraModel=(?P<model>\S+) modelConfidence=(?P<confidence>\S+) modelSource=(?P<source>\S+) "
    r"wiredSettingsCandidate=\S+ wiredCableSerial=\S+ registered=(?P<registered>\S+) "
    r"registeredCameraId=(?P<reg>\S+)$")
CHURN = re.compile(r"^device-stablekey-churn added=(?P<added>\S+) removed=(?P<removed>\S+) "
                   r"discoveredCount=(?P<count>\d+)$")


def churn_adding(key):
    return re.compile(r"^device-stablekey-churn added=(?:\S+\|)?%s(?:\|\S+)? " % re.escape(key))


def churn_removing(key):
    return re.compile(r"^device-stablekey-churn added=\S+ removed=(?:\S+\|)?%s(?:\|\S+)? " % re.escape(key))



def activate_begin(path):
    return re.compile(r"^wired-activate-begin cameraId=%s " % sim.camera_id(path))


def stopped(path):
    # The player's stop, whoever asked for it.
    return re.compile(r"^preview-bus-detach camera=%s " % sim.camera_id(path))


class CameraDevicesTest(sim.CameraTestCase):
    def started(self, path, app, after=0):
        return self.wait_next(app, sim.streaming(path), after, sim.STREAMING_TIMEOUT)

    def active_at_most_two(self):
        """Replays the log: a camera is active from a successful start until
        its player stops. Returns the largest set seen at once."""
        began = re.compile(r"^wired-activate-result ok=true cameraId=(\S+) ")
        ended = re.compile(r"^preview-bus-detach camera=(\S+) ")
        active, largest = set(), set()
        for line in self.sandbox.log():
            match = began.match(line.message)
            if match:
                active.add(match.group(1))
            match = ended.match(line.message)
            if match:
                active.discard(match.group(1))
            if len(active) > len(largest):
                largest = set(active)
        return largest

    def test_devices_are_discovered_and_followed_through_unplug_and_replug(self):
        registered = sim.wired_registration("reg_wired007", "Line A", "/dev/video7", "KRT310")
        sim.write_settings(self.sandbox, [registered], slot_1="reg_wired007", layout="dual")
        self.cameras.plug("/dev/video7", "PAVO KRT310")
        self.cameras.plug("/dev/video8", "PAVO KRT510 USB")
        self.cameras.plug("/dev/video9", "Tark ZQ4 Camera")
        app, window = self.launch_with_cameras()

        # Each device once, with its stable key, camera id and model; the
        # registered one is bound to its registration.
        app.wait_for_log(CHURN, sim.MANAGER_LOG_TIMEOUT)
        first = self.matching(CHURN)[0]
        self.assertEqual(CHURN.match(first.message).group("added"),
                         "v4l2:/dev/video7|v4l2:/dev/video8|v4l2:/dev/video9", first.raw)
        self.assertEqual((CHURN.match(first.message).group("removed"), CHURN.match(first.message).group("count")),
                         ("-", "3"), first.raw)
        # The registration starts offline; the operator pairs it with its
        # device, and the records of later probes say so.
        self.pair_wired_cameras(app, {"reg_wired007": "/dev/video7"})
        self.started("/dev/video7", app)
        mark = self.mark()
        self.wait_next(app, re.compile(r"^camera-device .* devicePath=/dev/video9 "), mark)
        devices = {}
        for line in self.since(mark):
            match = DEVICE_LINE.match(line.message)
            if match:
                devices.setdefault(match.group("path"), match.groupdict())
        expected = {
            "/dev/video7": ("PAVO KRT310", "KRT310", "exact", "device.name", "true", "reg_wired007"),
            "/dev/video8": ("PAVO KRT510 USB", "KRT510", "exact", "device.name", "false", "-"),
            "/dev/video9": ("Tark ZQ4 Camera", "ZQ4+", "exact", "device.name", "false", "-"),
        }
        self.assertEqual(sorted(devices), sorted(expected), app.report())
        for path, (name, model, confidence, source, is_registered, reg) in expected.items():
            with self.subTest(device=path):
                record = devices[path]
                self.assertEqual(record["id"], sim.camera_id(path))
                self.assertEqual((record["key"], record["kind"], record["api"]),
                                 (sim.stable_key(path), "v4l2-path", "v4l2"))
                self.assertEqual((record["name"], record["model"], record["confidence"], record["source"],
                                  record["registered"], record["reg"]),
                                 (name, model, confidence, source, is_registered, reg))

        # Only the camera in a slot previews.
        self.wait_slot_picture(app, 1, "dual", "16:9")
        self.shot("streaming", window)
        self.assertEqual(self.matching(activate_begin("/dev/video8")) + self.matching(activate_begin("/dev/video9")),
                         [], app.report())

        # Unplugged while it previews: the device leaves the list and its
        # preview stops.
        mark = self.mark()
        self.cameras.unplug("/dev/video7")
        gone = self.wait_next(app, churn_removing("v4l2:/dev/video7"), mark)
        self.assertEqual(CHURN.match(gone.message).group("count"), "2", gone.raw)
        self.wait_next(app, stopped("/dev/video7"), mark)
        self.wait_slot_picture(app, 1, "dual", None)
        self.shot("unplugged", window)

        # Plugged back: noticed (the hot-plug refresh and the periodic one
        # share the 400 ms debounce, and either may see it first), and
        # previewing again in its slot under the same camera id.
        mark = self.mark()
        self.cameras.plug("/dev/video7", "PAVO KRT310")
        back = self.wait_next(app, churn_adding("v4l2:/dev/video7"), mark)
        self.assertEqual(CHURN.match(back.message).groups()[1:], ("-", "3"), back.raw)
        self.pair_wired_cameras(app, {"reg_wired007": "/dev/video7"}, mark)
        begin = self.wait_next(app, activate_begin("/dev/video7"), mark, sim.STREAMING_TIMEOUT)
        self.assertGreaterEqual(begin.stamp, back.stamp)
        self.started("/dev/video7", app, mark)
        self.wait_slot_picture(app, 1, "dual", "16:9")
        self.shot("replugged", window)

        self.close_and_wait(app, window, 0)
        self.assertEqual([line.raw for line in self.sandbox.log() if line.level in ("ERROR", "FATAL")], [])

    def test_slots_start_previews_one_at_a_time_and_stop_those_that_leave(self):
        cameras = [sim.wired_registration("reg_wired007", "Line A", "/dev/video7", "KRT310"),
                   sim.wired_registration("reg_wired008", "Line B", "/dev/video8", "KRT510"),
                   sim.wired_registration("reg_wired009", "Line C", "/dev/video9", "KRT310")]
        sim.write_settings(self.sandbox, cameras, slot_1="reg_wired007", slot_2="reg_wired008", layout="dual")
        self.cameras.plug("/dev/video7", "PAVO KRT310")
        self.cameras.plug("/dev/video8", "PAVO KRT510", sim.CAPS_VGA)
        self.cameras.plug("/dev/video9", "PAVO KRT310")
        app, window = self.launch_with_cameras()
        self.pair_wired_cameras(app, {"reg_wired007": "/dev/video7", "reg_wired008": "/dev/video8",
                                      "reg_wired009": "/dev/video9"})
        self.started("/dev/video7", app)
        self.started("/dev/video8", app)
        self.wait_slot_picture(app, 1, "dual", "16:9")
        self.wait_slot_picture(app, 2, "dual", "4:3")
        self.shot("both-slots", window)

        # One start at a time: the second camera's start waits for the end
        # of the first one's play transition.
        queue = re.compile(r"^slot-preview-sync-queue generation=(\d+) count=2 ")
        generation = queue.match(self.matching(queue)[0].message).group(1)
        order = [line for line in self.sandbox.log()
                 if re.match(r"^(wired-activate-begin|slot-preview-sync-wait generation=%s |"
                             r"slot-preview-sync-play-transition generation=%s )" % (generation, generation),
                             line.message)]
        kinds = [re.match(r"^(\S+)", line.message).group(1) for line in order][:6]
        self.assertEqual(kinds, ["wired-activate-begin", "slot-preview-sync-wait", "slot-preview-sync-play-transition"] * 2,
                         "\n".join(line.raw for line in order))
        first_id = re.search(r"cameraId=(\S+)", order[0].message).group(1)
        self.assertIn("previewId=%s " % first_id, order[2].message)
        self.assertEqual(sorted(re.search(r"cameraId=(\S+)", order[i].message).group(1) for i in (0, 3)),
                         sorted([sim.camera_id("/dev/video7"), sim.camera_id("/dev/video8")]))
        self.assertEqual(self.matching(activate_begin("/dev/video9")), [], app.report())

        # The operator removes the second camera from its slot: its preview
        # stops, the first one's goes on.
        mark = self.mark()
        self.screen.click(*sim.tile_button(sim.cell_box(2, "dual"), "unassign"))
        self.wait_next(app, stopped("/dev/video8"), mark)
        h.poll_until(lambda: sim.stored_slots(self.sandbox).get("slot-2") == "", 10.0,
                     "slot-2 to be stored empty", context=app.report)
        picker = self.find_picker(app, sim.cell_box(2, "dual"))
        self.shot("slot-2-emptied", window)

        # ... and picks the third camera for it.
        rows = self.open_picker(app, picker, 3)
        self.shot("picker-open", window)
        self.screen.click(*rows[2])
        self.started("/dev/video9", app, mark)
        self.wait_slot_picture(app, 2, "dual", "16:9")
        self.assertEqual(sim.stored_slots(self.sandbox), {"slot-1": "reg_wired007", "slot-2": "reg_wired009"})
        self.shot("third-camera", window)

        moved = self.since(mark)
        self.assertEqual([line.raw for line in moved if stopped("/dev/video7").match(line.message)
                          or activate_begin("/dev/video7").match(line.message)], [],
                         "the camera that kept its slot was restarted")
        self.assertEqual([line.raw for line in moved if activate_begin("/dev/video8").match(line.message)], [])
        self.assertEqual([line.raw for line in self.sandbox.log() if "reason=max-active" in line.message], [])
        self.assertLessEqual(len(self.active_at_most_two()), 2, self.active_at_most_two())

        self.close_and_wait(app, window, 0)

if __name__ == "__main__":
    sys.exit(sim.run(__doc__))
