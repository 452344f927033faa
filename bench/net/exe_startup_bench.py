"""Start to panel visible of the real Lumivane.exe under Wine, a first start
(two statistics requests), with a statistics server that answers at once, one
whose port is refused and one that is blackholed (listens, never accepts or
answers), alternated round by round in one run. Prints the medians, their
ratios and the absolute budget the fetch's time-outs allow.

Needs DISPLAY (an X display) and WINEPREFIX (a booted Wine prefix); run.sh
sets LUMI_WIN32_BUILD and LUMI_NATIVE_BUILD to the builds to use.
"""
import os
import shutil
import statistics
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

from lumitest import app, gamma, x11  # noqa: E402
from lumitest.dead_servers import Blackhole, refused_port  # noqa: E402
from lumitest.httpserver import HttpServer  # noqa: E402
from lumitest.paths import lumivane_exe, require  # noqa: E402
from lumitest.wine import Wine  # noqa: E402

ROUNDS = 5
PANEL_SIZE = (355, 109)
STAT_ROUTE = "/data/collect/submit"
# The fetch's connect, send and receive time-outs, 3 s each, for each of the
# two requests of a first start.
REQUESTS = 2
TIMEOUTS_PER_REQUEST = 3 * 3
BUDGET = REQUESTS * TIMEOUTS_PER_REQUEST
GIVE_UP = 120


def panel_shown(pid, display):
    return any(x11.geometry(w, display)[2:] == PANEL_SIZE
               for w in x11.search(pid=pid, visible=True, display=display))


def start_to_panel(wine, exe_dir, stat_server, update_server):
    """Seconds from the start of the process to its panel on the screen."""
    exe_dir.write_conf({**app.server_conf(update_server), "statServer": stat_server, "version": "1.0"})
    app.clean_profile(wine)  # a first start: "active_today" and "first_active"
    started = time.monotonic()
    process = app.Process(wine, exe_dir.exe)
    while not panel_shown(process.pid, wine.display_name):
        if time.monotonic() - started > GIVE_UP or not process.running():
            raise RuntimeError(f"no panel within {GIVE_UP} s (exit code {process.returncode})")
        time.sleep(0.01)
    elapsed = time.monotonic() - started
    process.stop()
    return elapsed


def main():
    display = os.environ["DISPLAY"]
    x11.set_default_display(display)
    wine = Wine(os.environ["WINEPREFIX"], display)
    exe = require(lumivane_exe(), "Lumivane.exe")
    folder = tempfile.mkdtemp(prefix="lumivane-bench-", dir=wine.drive_c)
    os.rmdir(folder)
    exe_dir = app.ExeDir(wine, folder, exe)

    times = {"answers at once": [], "refused": [], "blackholed": []}
    try:
        measure(wine, exe_dir, times)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        try:
            gamma.reset_identity(display)  # a killed program leaves its tint on the display
        except (FileNotFoundError, gamma.NoGammaRamp):
            pass
    report(times)


def measure(wine, exe_dir, times):
    with HttpServer() as server, Blackhole() as blackhole:
        server.reply(STAT_ROUTE, status=200)
        servers = {"answers at once": server.url, "refused": f"http://127.0.0.1:{refused_port()}",
                   "blackholed": blackhole.url}
        start_to_panel(wine, exe_dir, server.url, server.url)  # warm-up: caches and the prefix's services
        for _ in range(ROUNDS):
            for mode, url in servers.items():
                times[mode].append(start_to_panel(wine, exe_dir, url, server.url))
            blackhole.received(wait=0.1)  # empty its backlog for the next round


def report(times):
    fast = statistics.median(times["answers at once"])
    print(f"start to panel visible, first start ({REQUESTS} statistics requests), "
          f"median of {ROUNDS} alternated rounds, seconds:")
    for mode, values in times.items():
        median = statistics.median(values)
        ratio = "" if values is times["answers at once"] else f"  ({median / fast:.2f} x answering)"
        print(f"  statistics server {mode + ':':17} {median:6.2f}{ratio}"
              f"   [{', '.join(f'{v:.2f}' for v in values)}]")
    worst = statistics.median(times["blackholed"]) - fast
    print(f"budget: the time-outs allow at most {BUDGET} s over the answering start "
          f"({REQUESTS} x {TIMEOUTS_PER_REQUEST} s); blackholed took {worst:.2f} s more "
          f"({worst / BUDGET:.0%} of the budget)")


if __name__ == "__main__":
    main()
