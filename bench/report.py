#!/usr/bin/env python3
"""Every benchmark of bench/ in one run, side by side, as one table of ratios
(ours against a reference measured in the same run) with its target, and the
date and machine it was measured on. Prints the table and writes it as
Markdown to build/bench-report.md.

The benches themselves stay where they are and are run as they are:
bench/filter/run.sh, bench/panel/run.sh and bench/net/run.sh on one Xorg
dummy display and Wine prefix started here (the memory benchmark,
bench/memory/run.py, runs there too), bench/tray/run.py on a display and
prefix of its own. The exe measured is scripts/build's (build/win32, or
LUMI_WIN32_BUILD).

Needs scripts/build, root (Xorg) and valgrind; xrestop for the X resources.
Usage: bench/report.py [--runs N] [--idle SECONDS] [--changes N] [--out FILE]
"""
import argparse
import datetime
import importlib.util
import os
import platform
import re
import struct
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from lumitest import display as displays  # noqa: E402
from lumitest.httpserver import HttpServer  # noqa: E402
from lumitest.paths import lumivane_exe, native_build, win32_build  # noqa: E402
from lumitest.wine import Wine  # noqa: E402


def load_memory_bench():
    spec = importlib.util.spec_from_file_location("memory_bench", REPO / "bench" / "memory" / "run.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


memory_bench = load_memory_bench()
MB = 1 << 20
# An entry of the ramp table costs a multiply and a truncation, a few
# instructions; a vectorised copy of the base moves several entries with one.
# About 16 copies' worth is the expected cost of the build; 64 allows a
# compiler that does not vectorise it, more means wasted work per entry.
TABLE_TARGET = 64
# The time-outs of the statistics requests bound an offline start: 2 requests
# x (connect + send + receive) x 3 s over a start whose server answers.
OFFLINE_BUDGET_S = 2 * 3 * 3


@dataclass
class Row:
    name: str
    ours: str
    reference: str
    ratio: float = None
    target: str = ""
    passed: bool = None  # None: not measured, or nothing to judge
    note: str = ""

    def cells(self):
        verdict = {True: "pass", False: "FAIL", None: "-"}[self.passed]
        ratio = "-" if self.ratio is None else f"{self.ratio:.2f}"
        return [self.name, self.ours, self.reference, ratio, self.target, verdict]


def at_most(value, limit):
    return value is not None and value <= limit


def number(pattern, text, what):
    match = re.search(pattern, text, re.M)
    if not match:
        raise RuntimeError(f"{what}: no {pattern!r} in its output")
    return [float(g) for g in match.groups()] if len(match.groups()) > 1 else float(match.group(1))


def run_bench(command, env, what, timeout=1800):
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
    if result.returncode != 0:
        raise RuntimeError(f"{what} failed ({result.returncode}): {result.stderr.strip()[-500:]}")
    return result.stdout


# -- the benches ---------------------------------------------------------------

def filter_rows(env):
    out = run_bench([str(REPO / "bench/filter/run.sh")], env, "bench/filter/run.sh")
    build, copy = number(r"table build: (\d+) instructions, copying the base into every row: (\d+)",
                         out, "bench/filter")
    apply, bare = number(r"level change ([\d.]+) us, bare SetDeviceGammaRamp per display ([\d.]+) us",
                         out, "bench/filter")
    return [
        Row("ramp table build (instructions, native, callgrind)", f"{build:,.0f}",
            f"{copy:,.0f} (memcpy of the base per row)", build / copy, f"<= {TABLE_TARGET}",
            at_most(build / copy, TABLE_TARGET)),
        Row("ramp write, every display (level state)", f"{apply:.1f} us",
            f"{bare:.1f} us (bare SetDeviceGammaRamp)", apply / bare, "<= 1.5", at_most(apply / bare, 1.5)),
    ]


def panel_rows(env):
    out = run_bench([str(REPO / "bench/panel/run.sh")], env, "bench/panel/run.sh")
    tip = number(r"^\s+tip redraw\s+([\d.]+) us", out, "bench/panel")
    ulw = number(r"^floor: bare UpdateLayeredWindow\s+([\d.]+) us", out, "bench/panel")
    ramp = number(r"^\s+ramp write \(level state\)\s+([\d.]+) us", out, "bench/panel")
    sdgr = number(r"^floor: bare SetDeviceGammaRamp\s+([\d.]+) us", out, "bench/panel")
    return [
        Row("level change: ramp part", f"{ramp:.1f} us", f"{sdgr:.1f} us (bare SetDeviceGammaRamp)",
            ramp / sdgr, "<= 1.5", at_most(ramp / sdgr, 1.5)),
        Row("level change: tip redraw", f"{tip:.1f} us", f"{ulw:.1f} us (bare UpdateLayeredWindow)",
            tip / ulw, "<= 1.2", at_most(tip / ulw, 1.2)),
    ]


def net_rows(env):
    out = run_bench([str(REPO / "bench/net/run.sh")], env, "bench/net/run.sh")
    fast = number(r"statistics server answers at once:\s+([\d.]+)", out, "bench/net")
    refused = number(r"statistics server refused:\s+([\d.]+)", out, "bench/net")
    silent = number(r"statistics server blackholed:\s+([\d.]+)", out, "bench/net")
    answering = f"{fast:.2f} s (server answers)"
    return [
        Row("start-up usage events' thread: server refused", f"{refused:.2f} s", answering, refused / fast,
            "<= 1.2", at_most(refused / fast, 1.2), "a thread of its own: the start does not wait for it"),
        Row("start-up usage events' thread: server blackholed", f"{silent:.2f} s", answering, silent / fast,
            f"<= answering + {OFFLINE_BUDGET_S} s", silent - fast <= OFFLINE_BUDGET_S,
            "the requests' time-outs bound the thread's wait"),
    ]


def tray_rows(runs, idle):
    command = [sys.executable, str(REPO / "bench/tray/run.py"), "--runs", str(runs), "--idle", str(idle)]
    out = run_bench(command, os.environ, "bench/tray/run.py")
    ours, bare, ratio = number(r"start to panel visible: Lumivane (\d+) ms, bare dialog (\d+) ms .*ratio ([\d.]+)",
                               out, "bench/tray")
    hidden, floor = number(r"wake-ups per minute, hidden and idle: Lumivane ([\d.]+), bare dialog ([\d.]+)",
                           out, "bench/tray")
    # Context switches count Wine's own threads too; the bare dialog, a
    # program with no timer at all, is their floor. Above it by more than a
    # few (the noise of a minute) means a timer of ours still ticks.
    return [
        Row("start to panel visible", f"{ours:.0f} ms", f"{bare:.0f} ms (bare dialog exe)", ratio, "<= 1.1",
            at_most(ratio, 1.1)),
        Row("wake-ups per minute, hidden and idle", f"{hidden:.1f}", f"{floor:.1f} (bare dialog exe)",
            hidden / floor if floor else None, "0 of ours: <= bare + 3", hidden <= floor + 3,
            "context switches of all the process's threads"),
    ]


def memory_rows(wine, server_url, changes):
    result = memory_bench.measure(wine, server_url, changes)
    start, after, again = result["start"], result["after"], result["again"]
    rows = [
        Row(f"resident memory, after {changes:,} level changes", f"{after['rss_kib']:,} KiB",
            f"{start['rss_kib']:,} KiB (after start)", after["rss_kib"] / start["rss_kib"], "<= 1.10",
            at_most(after["rss_kib"] / start["rss_kib"], 1.10), "caches warming up"),
        Row(f"resident memory, {changes:,} changes more", f"{again['rss_kib']:,} KiB",
            f"{after['rss_kib']:,} KiB (after {changes:,})", again["rss_kib"] / after["rss_kib"], "<= 1.01",
            at_most(again["rss_kib"] / after["rss_kib"], 1.01), "no growth"),
    ]
    for kind, key in (("GDI", "gdi"), ("USER", "user")):
        if after[f"{key}_error"] or start[f"{key}_error"]:
            rows.append(Row(f"{kind} objects (GetGuiResources)", "n/a", "n/a", None, "flat", None,
                            f"Wine answers 0 with last error {after[f'{key}_error']} (not implemented)"))
        else:
            rows.append(Row(f"{kind} objects (GetGuiResources)", str(again[key]), f"{start[key]} (after start)",
                            again[key] / start[key] if start[key] else None, "flat (1.00)",
                            again[key] == start[key]))
    rows.append(Row("windows of the process", str(again["windows"]), f"{start['windows']} (after start)",
                    again["windows"] / start["windows"], "flat (1.00)", again["windows"] == start["windows"]))
    if start["x"] is not None:
        total = {when: sum(s["x"].values()) for when, s in (("start", start), ("again", again))}
        rows.append(Row("X resources of the process", str(total["again"]), f"{total['start']} (after start)",
                        total["again"] / total["start"] if total["start"] else None, "flat (1.00)",
                        total["again"] == total["start"], "windows, GCs, pixmaps, pictures, cursors (xrestop)"))
    d = result["drive"]
    rows[0].note += f"; saved level {d['pos_before']} -> {d['pos_turn']} -> {d['pos_after']} per round"
    return rows


def exe_rows():
    exe = lumivane_exe()
    data = exe.read_bytes()
    sections = pe_sections(data)
    debug = [name for name, _ in sections if name.startswith(".debug") or name.startswith("/")]
    return [Row("exe size (release, stripped, --gc-sections)", f"{len(data):,} B", f"{MB:,} B (1 MB)",
                len(data) / MB, "<= 1.20", at_most(len(data) / MB, 1.2) and not debug,
                f"{len(sections)} sections" + (f", debug sections {debug}" if debug else ", no debug sections"))]


def pe_sections(data):
    """[(name, size in the file)] of a PE image."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count, _, _, _, opt_size = struct.unpack_from("<HIIIH", data, pe + 6)
    table = pe + 24 + opt_size
    return [(data[at:at + 8].rstrip(b"\0").decode("ascii", "replace"), struct.unpack_from("<I", data, at + 16)[0])
            for at in (table + 40 * i for i in range(count))]


# -- the machine and the table -------------------------------------------------

def machine():
    cpu = next((line.split(":", 1)[1].strip() for line in Path("/proc/cpuinfo").read_text().splitlines()
                if line.startswith("model name")), platform.processor() or "unknown CPU")
    try:
        wine = subprocess.run(["wine", "--version"], capture_output=True, text=True, timeout=60).stdout.strip()
    except (OSError, subprocess.TimeoutExpired):
        wine = "Wine: not found"
    return f"{cpu}, {os.cpu_count()} cores, {platform.system()} {platform.release()}, {wine}"


HEADER = ["benchmark", "ours", "reference", "ratio", "target", "result"]


def text_table(rows):
    cells = [HEADER] + [r.cells() for r in rows]
    widths = [max(len(c[i]) for c in cells) for i in range(len(HEADER))]
    lines = ["  ".join(c.ljust(w) for c, w in zip(line, widths)).rstrip() for line in cells]
    lines.insert(1, "  ".join("-" * w for w in widths))
    return "\n".join(lines)


def markdown(rows, when, where, failures, sections):
    lines = [f"Measured {when} on {where}.", "",
             "| " + " | ".join(HEADER) + " |", "|" + "---|" * len(HEADER)]
    lines += ["| " + " | ".join(c.replace("|", "\\|") for c in r.cells()) + " |" for r in rows]
    notes = [f"- {r.name}: {r.note}" for r in rows if r.note]
    if notes:
        lines += ["", *notes]
    lines += ["", "Exe sections (bytes in the file): " + ", ".join(f"`{n}` {s:,}" for n, s in sections)]
    if failures:
        lines += ["", "Not measured in this run:", *[f"- {f}" for f in failures]]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    # Fewer starts than this vary too much on a shared two-core machine.
    parser.add_argument("--runs", type=int, default=11, help="starts of each program in bench/tray")
    parser.add_argument("--idle", type=float, default=60.0, help="seconds of each quiet span in bench/tray")
    parser.add_argument("--changes", type=int, default=1000, help="level changes per memory round")
    parser.add_argument("--out", type=Path, default=REPO / "build" / "bench-report.md")
    args = parser.parse_args()
    for needed in (lumivane_exe(), memory_bench.probe_exe(), win32_build() / "bench/tray/bare_dialog.exe",
                   native_build() / "bench/tray/map_watch"):
        if not needed.exists():
            sys.exit(f"{needed} is missing: run scripts/build")

    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    where = machine()
    rows, failures = [], []

    def attempt(what, produce):
        print(f"report: {what} ...", file=sys.stderr, flush=True)
        try:
            rows.extend(produce())
        except Exception as error:  # one bench failing leaves the others' rows
            failures.append(f"{what}: {error}")

    attempt("exe size", exe_rows)
    work = Path(tempfile.mkdtemp(prefix="lumi-bench-report-"))
    screen = displays.start_xorg_dummy(work)
    wine = Wine(work / "prefix", screen.name)
    try:
        wine.boot()
        env = {**wine.env, "BENCH_WIN32_BUILD": str(win32_build())}
        attempt("ramp table and ramp writes (bench/filter)", lambda: filter_rows(env))
        attempt("level change (bench/panel)", lambda: panel_rows(env))
        attempt("offline start (bench/net)", lambda: net_rows(env))
        with HttpServer() as server:
            attempt("memory (bench/memory)", lambda: memory_rows(wine, server.url, args.changes))
    finally:
        wine.shutdown()
        screen.stop()
    attempt("start and idle (bench/tray)", lambda: tray_rows(args.runs, args.idle))

    print(f"Lumivane benchmarks, {when}\n{where}\n")
    print(text_table(rows))
    for r in rows:
        if r.note:
            print(f"  {r.name}: {r.note}")
    for f in failures:
        print(f"NOT MEASURED: {f}")
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_text(markdown(rows, when, where, failures, pe_sections(lumivane_exe().read_bytes())))
    print(f"\nreport: Markdown in {args.out}")
    return 2 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
