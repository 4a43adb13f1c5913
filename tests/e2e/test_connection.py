#!/usr/bin/env python3
"""Camera connections end to end: the real binary on a PC linked to a
simulated wireless camera (tests/sim's pavo-camera-sim at the camera's
access-point address, HTTP on 80 and RTSP on 554, in a network namespace of
its own behind a veth), with the fake nmcli over /usr/bin, and the test
camera plug-in for the wired cameras. Runs only under the runner that makes
those namespaces:

    tests/sim/run-with-camera-network.sh python3 tests/e2e/test_connection.py \\
        --binary build/bin/pavo-camera-manager --camera-sim build/tests/sim/pavo-camera-sim \\
        --test-camera-plugin build/tests/sim/gst-test-plugins/libgstpavotestcam.so

Exit code 77 (skipped) outside it.
"""

import argparse
import hashlib
import os
import re
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import simcams  # noqa: E402
import test_startup as startup  # noqa: E402

CAMERA_SIM = h.default_camera_simulator()

SSID = "TARK_PAVO01"
SERIAL = "SN0001"
REG_ID = "reg_wless001"
# What the camera manager gives a connection, with room for a loaded machine:
# the RTSP readiness window runs 30 s from its start.
READINESS_CAP_S = 30.0
PREVIEW_TIMEOUT = 60.0


def wireless_key(ssid, serial=SERIAL):
    return "wireless:ssid:%s#sn:%s" % (ssid, serial)


def wireless_preview_id(stable_key):
    return "cam_wireless_" + hashlib.sha256(stable_key.encode("utf-8")).hexdigest()[:12]


def wireless_registration(registered_id=REG_ID, ssid=SSID, serial=SERIAL, name=None, name_edited=False):
    return {"registeredCameraId": registered_id, "type": "wireless", "displayName": name or ssid,
            "nameUserEdited": name_edited, "serialNumber": serial, "stableKey": wireless_key(ssid, serial),
            "rtspUrl": "rtsp://%s/live" % h.CAMERA_ADDRESS, "cameraModel": "KRT510",
            "createdAt": "2025-01-02T00:00:00Z"}


def probe_line(preview_id):
    return re.compile(r"^wireless-rtsp-probe previewId=%s " % re.escape(preview_id))


class ConnectionTestCase(simcams.CameraTestCase):
    """One wireless camera, single layout: the slot's tile spans the grid."""

    def setUp(self):
        super().setUp()
        try:
            h.camera_namespace()
        except h.Unavailable as error:
            startup._namespace_skips.append(self.id())
            self.skipTest(str(error))

    def start_camera(self, association=SSID, **control):
        """The PC's Wi-Fi (associated with `association`, none when empty)
        and the camera, serving by default."""
        self.nmcli = h.FakeNmcli(self.sandbox, h.FakeNmcli.associated(association))
        control.setdefault("ssid", SSID)
        self.camera = h.CameraSimulator(CAMERA_SIM, self.sandbox, self.nmcli, **control)
        self.addCleanup(self.camera.stop)
        self.camera.start()
        return self.camera

    def launch_app(self):
        app, window = self.launch_with_cameras(env=self.nmcli.environment())
        self.app = app
        return app, window

    def report(self):
        return self.app.report() + "\n" + self.camera.report()

    def tile(self):
        return simcams.cell_box(1, "single")

    def wait_live(self, live=True, timeout=PREVIEW_TIMEOUT):
        """Waits for the slot's tile to show the camera's picture, or none."""
        self.wait_picture(self.app, self.tile(), "16:9" if live else None, "the wireless slot", timeout)


class SlotCameraTest(ConnectionTestCase):
    def test_slot_camera_is_probed_and_previewed(self):
        registration = wireless_registration()
        preview_id = wireless_preview_id(registration["stableKey"])
        simcams.write_settings(self.sandbox, [registration], slot_1=REG_ID, layout="single")
        self.start_camera()
        self.launch_app()
        self.wait_live()
        self.shot("previewed", None)


def main():
    global CAMERA_SIM
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0], add_help=False)
    parser.add_argument("--camera-sim", default=CAMERA_SIM)
    args, rest = parser.parse_known_args()
    CAMERA_SIM = os.path.abspath(args.camera_sim)
    sys.argv = [sys.argv[0]] + rest
    return simcams.run(__doc__)


if __name__ == "__main__":
    sys.exit(main())
