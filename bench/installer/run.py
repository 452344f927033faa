#!/usr/bin/env python3
"""The setup's size and speed, measured in one run under Wine on a virtual
display of its own (the end-to-end harness's Xorg dummy display and prefix):

1. size: Lumivane-setup.exe against the Lumivane.exe it carries (ratio);
2. a silent first install, a silent upgrade over it, and a silent
   uninstall, each against a plain `cmd /c copy` of the same exe into a
   fresh folder started the same way (Wine's own start cost), alternated,
   as the ratio of the medians.

Needs scripts/build and root for Xorg.
Usage: bench/installer/run.py [--runs N]
"""
import argparse
import shutil
import statistics
import sys
import tempfile
import time
from pathlib import Path, PureWindowsPath

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from lumitest import display as displays  # noqa: E402
from lumitest.paths import lumivane_exe, win32_build  # noqa: E402
from lumitest.poll import wait_until  # noqa: E402
from lumitest.wine import Wine  # noqa: E402


def timed(wine, args, check=True):
    start = time.monotonic()
    result = wine.run(args, timeout=300)
    if check and result.returncode != 0:
        raise RuntimeError(f"{args} failed ({result.returncode}): {result.stderr}")
    return time.monotonic() - start


def uninstalling(wine):
    return any("~nsu" in line.lower() for line in wine.processes().values())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    runs = parser.parse_args().runs
    setup, exe = win32_build() / "Lumivane-setup.exe", lumivane_exe()

    work = Path(tempfile.mkdtemp(prefix="bench-installer-"))
    screen = displays.start_xorg_dummy(work)
    wine = Wine(work / "prefix", screen.name)
    try:
        wine.boot()
        copy_dir = wine.drive_c / "copy"
        times = {"copy": [], "install": [], "upgrade": [], "uninstall": []}
        for _ in range(runs):
            shutil.rmtree(copy_dir, ignore_errors=True)
            copy_dir.mkdir()
            target = wine.windows_path(copy_dir)
            times["copy"].append(timed(wine, ["cmd", "/c", "copy", wine.windows_path(exe), target]))
            times["install"].append(timed(wine, [setup, "/S"]))
            times["upgrade"].append(timed(wine, [setup, "/S"]))
            local = wine.run(["cmd", "/c", "echo %LOCALAPPDATA%"]).stdout.strip()
            uninstaller = PureWindowsPath(local, "Programs", "Lumivane", "Uninstall.exe")
            start = time.monotonic()
            wine.run([uninstaller, "/S"], timeout=300)
            wait_until(lambda: not uninstalling(wine), 120, interval=0.02, message="the uninstaller")
            times["uninstall"].append(time.monotonic() - start)

        size, exe_size = setup.stat().st_size, exe.stat().st_size
        print(f"setup size: {size} bytes, {size / exe_size:.2f} x the exe it carries ({exe_size} bytes)")
        copy = statistics.median(times["copy"])
        print(f"plain copy of the exe (median of {runs}): {copy:.2f} s")
        for what in ("install", "upgrade", "uninstall"):
            median = statistics.median(times[what])
            print(f"silent {what}: median {median:.2f} s, {median / copy:.2f} x the plain copy")
    finally:
        wine.shutdown()
        screen.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
