#!/usr/bin/env python3
"""Tray host benchmarks, measured side by side in one run under Wine on a
virtual display of their own (the end-to-end harness's Xorg dummy display
and Wine prefix):

1. start to panel visible: the real Lumivane.exe (statistics and update
   servers answering at once on 127.0.0.1) against a bare Win32 dialog exe
   started the same way, alternated, as the ratio of the medians
   (target <= 1.1), with Wine's desktop open all along, as the shell holds
   it on Windows;
2. wake-ups per minute while hidden and idle: the context switches of the
   program's threads over a quiet minute after it hid itself, next to the
   bare dialog's over the same span (target 0).

Needs scripts/build (the exe, bench/tray/bare_dialog.exe, the native
bench/tray/map_watch) and root for Xorg.
Usage: bench/tray/run.py [--runs N] [--idle SECONDS]
"""
import argparse
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from lumitest import app, display as displays, gamma, x11  # noqa: E402
from lumitest.httpserver import HttpServer  # noqa: E402
from lumitest.paths import lumivane_exe, native_build, win32_build  # noqa: E402
from lumitest.poll import WaitTimeout, wait_until  # noqa: E402
from lumitest.wine import Wine  # noqa: E402

PANEL_SIZE = (355, 109)


def map_watch():
    return native_build() / "bench" / "tray" / "map_watch"


def visible_window(exe_name, size, screen):
    """A shown X window of the program of that size (None: any size above
    1 x 1, the size of Wine's hidden helper windows)."""
    for wid in x11.search(cls=f"^{exe_name}$", visible=True, display=screen):
        w, h = x11.geometry(wid, screen)[2:]
        if (w, h) == size or (size is None and w > 1 and h > 1):
            return wid
    return None


def time_to_window(wine, exe, size, screen):
    """Seconds from starting exe to its window of that size being shown
    (None: any size above 1 x 1, the size of Wine's hidden helper windows);
    the process is left running and returned. A watcher on the X display is
    told of the window as it appears, so nothing polls while the program
    starts."""
    width, height = size or (0, 0)
    watcher = subprocess.Popen([str(map_watch()), Path(exe).name, str(width), str(height)],
                               env={"DISPLAY": screen.name}, stdout=subprocess.PIPE, text=True)
    try:
        if watcher.stdout.readline().strip() != "watching":
            sys.exit("map_watch could not watch the display")
        start = time.monotonic()
        process = wine.start([exe], cwd=Path(exe).parent)
        shown, _ = watcher.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        sys.exit(f"no {size} window of {Path(exe).name} within a minute")
    finally:
        watcher.kill()
        watcher.wait()
    return float(shown) - start, process


def desktop_open(wine):
    """Whether the prefix's desktop process (explorer.exe) runs."""
    for entry in Path("/proc").iterdir():
        try:
            if not entry.name.isdigit() or b"explorer.exe" not in (entry / "cmdline").read_bytes().lower():
                continue
            if f"WINEPREFIX={wine.prefix}".encode() in (entry / "environ").read_bytes().split(b"\0"):
                return True
        except OSError:
            continue  # ended meanwhile
    return False


def keep_desktop_open(wine):
    """Starts a program that holds Wine's desktop open until it is killed,
    as the shell holds it on Windows; returns its pid. Without one, Wine
    closes the desktop a few seconds after the last program ends, and a
    start meanwhile or after it waits some ten seconds for Wine itself."""
    before = set(wine.processes())
    wine.start([win32_build() / "tests" / "tools" / "desktop_keeper.exe"])
    wait_until(lambda: desktop_open(wine) and set(wine.processes()) - before, 30, message="the desktop")
    return next(iter(set(wine.processes()) - before))


def stop(wine, process, screen, exe_name, keeper):
    """Kills the program and lets Wine finish with it (its windows and tray
    icon gone, a moment to settle), so that the next start pays nothing for
    this one."""
    process.kill()
    process.wait(30)
    wine.kill_processes([pid for pid in wine.processes() if pid != keeper])
    wait_until(lambda: not x11.search(cls=f"^{exe_name}$", display=screen), 30,
               message=f"the windows of {exe_name} to go")
    time.sleep(1)


def turn_away(exe_name, other_wid, screen):
    """The X focus from the program's foreground window to another
    program's, which hides the panel: Wine notices focus leaving only the
    window it holds as the foreground, so each of the program's shown
    windows is tried as that one in turn."""
    for wid in x11.search(cls=f"^{exe_name}$", visible=True, display=screen):
        x11.focus(wid, screen)
        x11.focus(other_wid, screen)
        try:
            wait_until(lambda: not visible_window(exe_name, PANEL_SIZE, screen), 6,
                       message="the panel to hide")
            return
        except WaitTimeout:
            continue
    raise WaitTimeout("the panel did not hide when another program took the focus")


def switches(pid):
    """Voluntary and involuntary context switches of all of pid's threads."""
    total = 0
    for status in Path(f"/proc/{pid}/task").glob("*/status"):
        for line in status.read_text().splitlines():
            if line.endswith("ctxt_switches:") or "ctxt_switches" in line:
                total += int(line.split()[-1])
    return total


def wakeups_per_minute(pid, seconds):
    before = switches(pid)
    time.sleep(seconds)
    return (switches(pid) - before) * 60.0 / seconds


def spread(seconds):
    """The first to the third quartile, in milliseconds."""
    q1, _, q3 = statistics.quantiles(seconds, n=4)
    return f"{q1 * 1000:.0f}-{q3 * 1000:.0f} ms"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=60.0, help="seconds of the quiet span")
    args = parser.parse_args()
    bare = win32_build() / "bench" / "tray" / "bare_dialog.exe"
    for needed in (lumivane_exe(), bare, map_watch()):
        if not needed.exists():
            sys.exit(f"{needed} is missing: run scripts/build")

    work = Path(tempfile.mkdtemp(prefix="lumi-bench-tray-"))
    screen = displays.start_xorg_dummy(work)
    wine = Wine(work / "prefix", screen.name)
    try:
        wine.boot()
        with HttpServer() as server:
            folder = wine.drive_c / "bench"
            exe_dir = app.ExeDir(wine, folder, lumivane_exe())
            exe_dir.write_conf(app.server_conf(server.url))
            bare_copy = folder / "bare_dialog.exe"
            bare_copy.write_bytes(bare.read_bytes())

            keeper = keep_desktop_open(wine)
            ours, floor = [], []
            # One start of each first: the prefix's first program pays for
            # Wine's services.
            for exe, size, times in [(exe_dir.exe, PANEL_SIZE, None), (bare_copy, None, None)] + \
                    [(e, PANEL_SIZE if e == exe_dir.exe else None, t) for _ in range(args.runs)
                     for e, t in ((exe_dir.exe, ours), (bare_copy, floor))]:
                gamma.reset_identity(screen)
                seconds, process = time_to_window(wine, exe, size, screen)
                if times is not None:
                    times.append(seconds)
                stop(wine, process, screen, Path(exe).name, keeper)

            a, b = statistics.median(ours), statistics.median(floor)
            print(f"start to panel visible: Lumivane {a * 1000:.0f} ms, bare dialog {b * 1000:.0f} ms "
                  f"(medians of {args.runs}), ratio {a / b:.2f} (target <= 1.1)")
            print(f"  the middle half of the starts: Lumivane {spread(ours)}, bare dialog {spread(floor)}", flush=True)

            # Hidden and idle: the program hides itself when another
            # program takes the foreground.
            gamma.reset_identity(screen)
            _, process = time_to_window(wine, exe_dir.exe, PANEL_SIZE, screen)
            time.sleep(6)  # the start-up fade is over; the auto-hide timer runs
            shown = wakeups_per_minute(process.pid, args.idle)
            other = subprocess.Popen(["xmessage", "-geometry", "+40+300", "another program"],
                                     env={"DISPLAY": screen.name},
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                other_wid = wait_until(lambda: x11.search(name="^xmessage$", visible=True, display=screen),
                                       20, message="xmessage")[0]
                turn_away(exe_dir.exe.name, other_wid, screen)
                time.sleep(3)  # the last timer tick and the hide are over
                hidden = wakeups_per_minute(process.pid, args.idle)
                stop(wine, process, screen, exe_dir.exe.name, keeper)
                _, process = time_to_window(wine, bare_copy, None, screen)
                time.sleep(3)
                bare_idle = wakeups_per_minute(process.pid, args.idle)
                stop(wine, process, screen, bare_copy.name, keeper)
            finally:
                other.terminate()
                other.wait(10)
    finally:
        gamma.reset_identity(screen)
        wine.shutdown()
        screen.stop()

    print(f"wake-ups per minute, hidden and idle: Lumivane {hidden:.1f}, bare dialog {bare_idle:.1f} "
          f"(context switches of all threads over {args.idle:.0f} s; target 0)")
    print(f"  for comparison, Lumivane shown with its auto-hide timer running: {shown:.1f} per minute")


if __name__ == "__main__":
    main()
