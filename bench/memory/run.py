#!/usr/bin/env python3
"""Memory of the real Lumivane.exe under Wine, after start and after 1 000
level changes, measured from outside the process:

- resident memory (VmRSS) of the Wine process that runs the exe, from /proc;
- GDI and USER object counts from GetGuiResources, asked by a probe
  (bench/memory/gui_probe.exe) that opens the process with
  PROCESS_QUERY_INFORMATION, and the windows the process owns;
- the X resources of the process (windows, pixmaps, GCs, pictures), which
  Wine creates for the program's windows and surfaces, from xrestop.

The same probe makes the level changes: wheel notches on the panel and arrow
keys on its slider, turning every 20, so the tip is redrawn and the ramp
written each time. A leak per change shows as growth between the two samples.

Needs scripts/build (the exe and the probe) and root for Xorg.
Usage: bench/memory/run.py [--changes N]
"""
import argparse
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from lumitest import app, display as displays, gamma, x11  # noqa: E402
from lumitest.httpserver import HttpServer  # noqa: E402
from lumitest.paths import lumivane_exe, win32_build  # noqa: E402
from lumitest.poll import wait_until  # noqa: E402
from lumitest.wine import Wine  # noqa: E402

PANEL_SIZE = (355, 109)
SETTLE_SECONDS = 6  # the start-up fade is over
X_RESOURCES = ("windows", "GCs", "pixmaps", "pictures", "cursors")


def probe_exe():
    return win32_build() / "bench" / "memory" / "gui_probe.exe"


def resident_kib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for pid {pid}")


def gui_counts(wine, exe_name):
    """{pid, gdi, gdi_error, user, user_error, windows} from the probe."""
    result = wine.run([probe_exe(), "counts", exe_name])
    values = dict(re.findall(r"(\w+)=(\d+)", result.stdout))
    if result.returncode != 0 or "gdi" not in values:
        raise RuntimeError(f"gui_probe counts: {result.stdout.strip()} {result.stderr.strip()}")
    return {k: int(v) for k, v in values.items()}


def x_resources(window_ids, display):
    """The X resources of the connections that own these windows (Wine opens
    one per thread that makes windows), summed, from xrestop's batch output;
    None when xrestop is missing. A connection is known by its resource base:
    every id it creates carries it."""
    try:
        out = subprocess.run(["xrestop", "-b", "-m", "1"], env={"DISPLAY": display},
                             capture_output=True, text=True, timeout=30).stdout
    except FileNotFoundError:
        return None
    totals = dict.fromkeys(X_RESOURCES, 0)
    for block in re.split(r"^\d+ - .*:$", out, flags=re.M)[1:]:
        fields = dict(re.findall(r"^\s*([\w ]+?)\s*:\s*(\S+)", block, re.M))
        base, mask = int(fields["res_base"], 16), int(fields["res_mask"], 16)
        if any(wid & ~mask == base for wid in window_ids):
            for name in X_RESOURCES:
                totals[name] += int(fields.get(name, 0))
    return totals


def sample(wine, process, exe_name):
    return {"rss_kib": resident_kib(process.pid), **gui_counts(wine, exe_name),
            "x": x_resources([int(w) for w in process.windows()], wine.display_name)}


def drive(wine, exe_name, changes):
    result = wine.run([probe_exe(), "drive", exe_name, str(changes)], timeout=changes + 120)
    values = dict(re.findall(r"(\w+)=(-?\d+)", result.stdout))
    if result.returncode != 0 or "changes" not in values:
        raise RuntimeError(f"gui_probe drive: {result.stdout.strip()} {result.stderr.strip()}")
    return {k: int(v) for k, v in values.items()}


def measure(wine, server_url, changes=1000):
    """Starts the program in the given (booted) prefix, samples it after
    start, after `changes` level changes and after as many again (growth
    that goes on is a leak; growth that stops was a cache warming up), stops
    it. Returns {"start", "after", "again": sample, "drive": probe's report}."""
    exe_dir = app.ExeDir(wine, wine.drive_c / "bench-memory", lumivane_exe())
    exe_dir.write_conf(app.server_conf(server_url))
    app.clean_profile(wine)
    gamma.reset_identity(wine.display_name)
    process = app.Process(wine, exe_dir.exe)
    try:
        wait_until(lambda: any(x11.geometry(w, wine.display_name)[2:] == PANEL_SIZE
                               for w in process.windows(visible=True)), 60, interval=0.05,
                   message="the panel")
        time.sleep(SETTLE_SECONDS)
        start = sample(wine, process, exe_dir.exe.name)
        driven = drive(wine, exe_dir.exe.name, changes)
        after = sample(wine, process, exe_dir.exe.name)
        drive(wine, exe_dir.exe.name, changes)
        again = sample(wine, process, exe_dir.exe.name)
    finally:
        process.stop()
        gamma.reset_identity(wine.display_name)
    return {"start": start, "after": after, "again": again, "drive": driven}


def describe(result):
    lines = []
    for when in ("start", "after", "again"):
        s = result[when]
        x = s["x"]
        lines.append(f"{when:>5}: resident {s['rss_kib']} KiB; GetGuiResources GDI {s['gdi']} "
                     f"(last error {s['gdi_error']}), USER {s['user']} (last error {s['user_error']}); "
                     f"{s['windows']} windows"
                     + (f"; X: " + ", ".join(f"{k} {v}" for k, v in x.items()) if x else ""))
    d = result["drive"]
    lines.append(f"level changes: {d['changes']} per round (saved level {d['pos_before']}, "
                 f"{d['pos_turn']} at the first turn, {d['pos_after']} after the round)")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--changes", type=int, default=1000)
    args = parser.parse_args()
    for needed in (lumivane_exe(), probe_exe()):
        if not needed.exists():
            sys.exit(f"{needed} is missing: run scripts/build")
    work = Path(tempfile.mkdtemp(prefix="lumi-bench-memory-"))
    screen = displays.start_xorg_dummy(work)
    wine = Wine(work / "prefix", screen.name)
    try:
        wine.boot()
        with HttpServer() as server:
            print(describe(measure(wine, server.url, args.changes)))
    finally:
        wine.shutdown()
        screen.stop()


if __name__ == "__main__":
    main()
