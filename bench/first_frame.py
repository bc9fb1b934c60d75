#!/usr/bin/env python3
"""Time from process start to the first presented frame of the window game.

Starts each given build of `quorvane` N times per scene in one Xvfb display
(Mesa llvmpipe, as the tests run it) and prints the median, the best and the
worst `stats: first-frame-seconds` per scene and build. With two builds the
runs alternate, so both see the same machine load; the load average is
printed with the figures because they are wall times.

  bench/first_frame.py build/quorvane                  # this build
  bench/first_frame.py -n 15 old/quorvane build/quorvane
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SCENES = ["startUp", "MainMenu", "highWayGameplay"]


def start_display():
    for number in range(180, 260):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return xvfb, f":{number}"
            if xvfb.poll() is not None:
                break
            time.sleep(0.05)
        if xvfb.poll() is None:
            xvfb.send_signal(signal.SIGTERM)
            xvfb.wait()
    sys.exit("first_frame: cannot start Xvfb")


def first_frame(binary, display, data_dir, scene):
    env = dict(os.environ, DISPLAY=display)
    out = subprocess.run([binary, "--data-dir", data_dir, "--scene", scene, "--seconds", "0.05", "--stats"],
                         env=env, capture_output=True, text=True, timeout=120)
    for line in out.stdout.splitlines():
        if line.startswith("stats: first-frame-seconds "):
            return float(line.split()[-1])
    sys.exit(f"first_frame: {binary} --scene {scene} printed no first-frame time:\n{out.stdout}{out.stderr}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-n", type=int, default=9, help="runs per scene and build (default 9)")
    parser.add_argument("--scenes", default=",".join(SCENES), help="comma-separated scene names")
    parser.add_argument("builds", nargs="+", help="quorvane binaries")
    args = parser.parse_args()
    scenes = args.scenes.split(",")
    xvfb, display = start_display()
    work = tempfile.mkdtemp(prefix="qv-first-frame-")
    try:
        times = {(b, s): [] for b in args.builds for s in scenes}
        data = {}
        for i, b in enumerate(args.builds):
            # One data folder per build, its settings made by a first, untimed
            # start (which also fills the driver's and the kernel's caches),
            # so every timed start opens the same stored state.
            data[b] = os.path.join(work, str(i))
            os.mkdir(data[b])
            for s in scenes:
                first_frame(b, display, data[b], s)
        load_before = os.getloadavg()
        for _ in range(args.n):
            for s in scenes:
                for b in args.builds:
                    times[(b, s)].append(first_frame(b, display, data[b], s))
        load_after = os.getloadavg()
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    print(f"load average {load_before[0]:.1f} before, {load_after[0]:.1f} after, {os.cpu_count()} cores; "
          f"{args.n} starts per scene and build, alternating")
    print(f"{'scene':<18}{'median s':>10}{'best':>8}{'worst':>8}  build")
    for s in scenes:
        for b in args.builds:
            t = times[(b, s)]
            print(f"{s:<18}{statistics.median(t):>10.3f}{min(t):>8.3f}{max(t):>8.3f}  {b}")


if __name__ == "__main__":
    main()
