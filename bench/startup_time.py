#!/usr/bin/env python3
"""Start-up time of PAVO Camera Manager against a bare Qt Quick window.

Both programs are started the same way, interleaved, on one Xvfb display and
inside the same private mount namespace with the Ubuntu 24.04 os-release
fixture (so the application takes its supported path on any machine). Each
run gets a fresh home; the cache folder is shared, so every timed run starts
warm like a user's second launch, after one untimed warm-up run of each.

Time is counted from just before the process is spawned:
  first-frame   to "startup-timing stage=shell-first-frame" in the log
                (baseline: its "first-frame" line)
  main-loaded   to "startup-timing stage=main-loaded" in the log
                (baseline: its "loaded" line)

The last line printed is
  startup-<metric>: ratio <project/baseline> (project <ms> ms, baseline <ms> ms)
with the medians of the runs.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO_ROOT = os.path.dirname(HERE)

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(REPO_ROOT, "tests", "e2e"))
import harness as h  # noqa: E402

PROJECT_STAGES = {
    "first-frame": "startup-timing stage=shell-first-frame",
    "main-loaded": "startup-timing stage=main-loaded",
}
BASELINE_STAGES = {"first-frame": "first-frame", "main-loaded": "loaded"}
TIMEOUT = 60.0
CLOSE_TIMEOUT = 10.0
FIXTURE = "os-release-ubuntu-24.04"


class RunFailed(Exception):
    pass


def run_project(binary, display, cache):
    sandbox = h.Sandbox(prefix="pavo-bench-", cache=cache)
    process = None
    try:
        process = h.AppProcess(binary, sandbox, display, os_release=h.fixture(FIXTURE), name="project")
        spawned = process.started_at * 1000.0
        # Always run on to the main page: closing during start-up is a
        # different path from the one being timed.
        loaded = process.wait_for_log(PROJECT_STAGES["main-loaded"], TIMEOUT)
        first = process.wait_for_log(PROJECT_STAGES["first-frame"], TIMEOUT)
        screen = h.Screen(display)
        try:
            window = screen.wait_for_window(h.MAIN_WINDOW_TITLE, TIMEOUT, process, pid=process.pid)
            screen.close_window(window)
        finally:
            screen.close()
        try:
            code = process.wait_exit(CLOSE_TIMEOUT)
        except AssertionError:
            # The sample is taken already; a close that start-up lost is
            # for the end-to-end tests to report, not a reason to stop here.
            print("warning: project still running %.0f s after its window was closed; killed"
                  % CLOSE_TIMEOUT, file=sys.stderr)
            code = 0
        if code != 0:
            raise RunFailed("project exited with code %d\n%s" % (code, process.report()))
        return {"first-frame": first.epoch_ms() - spawned,
                "main-loaded": loaded.epoch_ms() - spawned}
    except AssertionError as error:
        raise RunFailed(str(error))
    finally:
        if process:
            process.kill()
        sandbox.remove()


def run_baseline(binary, display, cache):
    sandbox = h.Sandbox(prefix="pavo-bench-", cache=cache)
    process = None
    try:
        process = h.AppProcess(binary, sandbox, display, os_release=h.fixture(FIXTURE), name="baseline")
        spawned = process.started_at * 1000.0
        code = process.wait_exit(TIMEOUT)
        stamps = {}
        for line in process.output().splitlines():
            parts = line.split()
            if len(parts) == 2 and parts[1].isdigit():
                stamps[parts[0]] = int(parts[1])
        if code != 0 or any(stage not in stamps for stage in BASELINE_STAGES.values()):
            raise RunFailed("baseline exited with code %d, output:\n%s" % (code, process.output()))
        return {metric: stamps[stage] - spawned for metric, stage in BASELINE_STAGES.items()}
    except AssertionError as error:
        raise RunFailed(str(error))
    finally:
        if process:
            process.kill()
        sandbox.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--metric", choices=sorted(PROJECT_STAGES), default="first-frame")
    parser.add_argument("--runs", type=int, default=5, help="timed runs of each (default 5)")
    parser.add_argument("--build-dir", default=os.path.join(REPO_ROOT, "build"),
                        help="build folder holding both programs (default: %(default)s)")
    parser.add_argument("--binary", help="the application (default: BUILD/bin/pavo-camera-manager)")
    parser.add_argument("--baseline",
                        help="the bare window (default: BUILD/bench/baseline/pavo_bench_bare_window)")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")

    binary = os.path.abspath(args.binary or os.path.join(args.build_dir, "bin", "pavo-camera-manager"))
    baseline = os.path.abspath(args.baseline or os.path.join(
        args.build_dir, "bench", "baseline", "pavo_bench_bare_window"))
    for path in (binary, baseline):
        if not os.access(path, os.X_OK):
            print("startup-%s: not built: %s" % (args.metric, path), file=sys.stderr)
            return 1
    try:
        h.namespace_prefix()
    except h.Unavailable as error:
        print("startup-%s: cannot run: %s" % (args.metric, error), file=sys.stderr)
        return h.SKIP_EXIT_CODE

    cache = tempfile.mkdtemp(prefix="pavo-bench-cache-")
    xvfb = h.Xvfb().start()
    project_ms, baseline_ms = [], []
    try:
        run_project(binary, xvfb.display_name, cache)
        run_baseline(baseline, xvfb.display_name, cache)
        for index in range(args.runs):
            # Alternate which goes first, so neither always gets the warmer turn.
            order = [("project", run_project, binary), ("baseline", run_baseline, baseline)]
            if index % 2:
                order.reverse()
            for name, run, path in order:
                result = run(path, xvfb.display_name, cache)
                (project_ms if name == "project" else baseline_ms).append(result[args.metric])
            print("run %d: project %.0f ms, baseline %.0f ms"
                  % (index + 1, project_ms[-1], baseline_ms[-1]), flush=True)
    except RunFailed as error:
        print("startup-%s: run failed: %s" % (args.metric, error), file=sys.stderr)
        return 1
    finally:
        xvfb.stop()
        shutil.rmtree(cache, ignore_errors=True)

    project = statistics.median(project_ms)
    base = statistics.median(baseline_ms)
    print("medians of %d runs: project %.0f ms, baseline %.0f ms" % (args.runs, project, base))
    print("startup-%s: ratio %.2f (project %.0f ms, baseline %.0f ms)"
          % (args.metric, project / base if base > 0 else float("inf"), project, base))
    return 0


if __name__ == "__main__":
    sys.exit(main())
