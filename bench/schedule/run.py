#!/usr/bin/env python3
"""Night schedule benchmark: timer wake-ups of the hidden real Lumivane.exe
under Wine (the end-to-end harness's Xorg dummy display and prefix), with
the schedule off, on outside a transition, and on during one (fixed hours
set around the real current time).

A wake-up is a run of consecutive sampling seconds in which the program's
threads were switched in (/proc context switches), so that one timer tick
whose work spans a second boundary counts once. Targets: outside a
transition at most 1 per hour; during one at most 1 per minute.

Needs scripts/build and root for Xorg.
Usage: bench/schedule/run.py [--quiet SECONDS] [--transition SECONDS]
"""
import argparse
import importlib.util
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from lumitest import app, display as displays, gamma, x11  # noqa: E402
from lumitest.httpserver import HttpServer  # noqa: E402
from lumitest.paths import lumivane_exe  # noqa: E402
from lumitest.poll import wait_until  # noqa: E402
from lumitest.wine import Wine  # noqa: E402

_spec = importlib.util.spec_from_file_location("tray_bench", REPO / "bench" / "tray" / "run.py")
tray_bench = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(tray_bench)

PANEL_SIZE = (355, 109)


def local_clock(offset_minutes):
    return time.strftime("%H:%M", time.localtime(time.time() + offset_minutes * 60))


def wakeups(pid, seconds):
    """Runs of active sampling seconds over `seconds`."""
    runs, active_before = 0, False
    last = tray_bench.switches(pid)
    for _ in range(int(seconds)):
        time.sleep(1)
        now = tray_bench.switches(pid)
        active = now != last
        if active and not active_before:
            runs += 1
        active_before, last = active, now
    return runs


def hide(exe_name, screen, other_wid):
    """Another program takes the foreground: the program hides its panel
    and stops its auto-hide timer."""
    host = next(w for w in x11.search(cls=f"^{exe_name}$", visible=True, display=screen)
                if x11.geometry(w, screen)[2:] == (1, 1))
    x11.focus(host, screen)
    x11.focus(other_wid, screen)
    wait_until(lambda: not tray_bench.visible_window(exe_name, PANEL_SIZE, screen), 20,
               message="the panel to hide")


def measure(wine, exe_dir, server, screen, other_wid, conf, seconds):
    exe_dir.write_conf({**app.server_conf(server.url), **conf})
    gamma.reset_identity(screen)
    _, process = tray_bench.time_to_window(wine, exe_dir.exe, PANEL_SIZE, screen)
    try:
        time.sleep(6)  # the start-up fade is over
        hide(exe_dir.exe.name, screen, other_wid)
        time.sleep(3)
        return wakeups(process.pid, seconds)
    finally:
        tray_bench.stop(wine, process, screen, exe_dir.exe.name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quiet", type=float, default=120.0, help="seconds measured outside a transition")
    parser.add_argument("--transition", type=float, default=180.0, help="seconds measured during one")
    args = parser.parse_args()
    if not lumivane_exe().exists():
        sys.exit(f"{lumivane_exe()} is missing: run scripts/build")

    work = Path(tempfile.mkdtemp(prefix="lumi-bench-schedule-"))
    screen = displays.start_xorg_dummy(work)
    wine = Wine(work / "prefix", screen.name)
    other = None
    try:
        wine.boot()
        other = subprocess.Popen(["xmessage", "-geometry", "+40+300", "another program"],
                                 env={"DISPLAY": screen.name},
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        other_wid = wait_until(lambda: x11.search(name="^xmessage$", visible=True, display=screen),
                               20, message="xmessage")[0]
        with HttpServer() as server:
            exe_dir = app.ExeDir(wine, wine.drive_c / "bench", lumivane_exe())
            night = {"schedule": "1", "nightLevel": "60", "dayLevel": "0", "transition": "30"}
            off = measure(wine, exe_dir, server, screen, other_wid, {"schedule": "0"}, args.quiet)
            quiet = measure(wine, exe_dir, server, screen, other_wid,
                            {**night, "nightStart": local_clock(180), "nightEnd": local_clock(300)}, args.quiet)
            # Started two minutes ago: 60 levels over 30 minutes, a change
            # due every 30 s, taken once a minute.
            moving = measure(wine, exe_dir, server, screen, other_wid,
                             {**night, "nightStart": local_clock(-2), "nightEnd": local_clock(300)},
                             args.transition)
    finally:
        if other:
            other.terminate()
            other.wait(10)
        gamma.reset_identity(screen)
        wine.shutdown()
        screen.stop()

    per_hour = lambda n, s: n * 3600.0 / s  # noqa: E731
    print(f"schedule off, hidden: {off} wake-ups in {args.quiet:.0f} s "
          f"({per_hour(off, args.quiet):.1f} per hour)")
    print(f"schedule on, outside a transition: {quiet} wake-ups in {args.quiet:.0f} s "
          f"({per_hour(quiet, args.quiet):.1f} per hour; target <= 1 per hour)")
    print(f"schedule on, during a transition: {moving} wake-ups in {args.transition:.0f} s "
          f"({moving * 60.0 / args.transition:.2f} per minute; target <= 1 per minute)")


if __name__ == "__main__":
    main()
