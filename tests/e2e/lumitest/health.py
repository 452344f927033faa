"""What every bad-input case checks of the running program from outside: it
is alive, its panel and its tray icon are there, the display carries a sane
ramp (the base ramp or one level's row, never a black one), and the saved
profile values are still there."""
from . import app, gamma, tray, windows
from .poll import wait_until

PANEL_SIZE = (355, 109)
POPUP_SIZE = (245, 33)
# Each statistics request is bounded by its time-outs (3 s each for connect,
# send and receive) and the deadline of the whole exchange (12 s); a start
# sends at most two, one after the other, on a thread of their own.
START_BUDGET = 2 * 3 * 3 + 10

# The names the program gives its worker threads.
UPDATE_THREAD = "update check"
STAT_THREAD = "usage events"
WS_EX_LAYERED = 0x00080000
# A silent update server holds the check for its time-outs (3 s each), and a
# box the check shows stays until it is answered.
UPDATE_CHECK_BUDGET = 3 * 3 + 10

SAVED_UID = "5D41402A-BC4B-4A76-B971-9D911017C592"
# The profile every case starts from, as `reg query` prints it.
SAVED_PROFILE = {
    "Pos": ("REG_DWORD", "0x37"),
    "UID": ("REG_SZ", SAVED_UID),
    "CurrentVersion": ("REG_SZ", "2.0"),
}
SAVED_LEVEL = 0x37
SAVED_VERSION = "2.0"


def seed_profile(wine, values=None):
    """Writes the saved profile, with values ({name: (type, data)}) in place
    of or beside its entries."""
    for name, (kind, data) in {**SAVED_PROFILE, **(values or {})}.items():
        wine.reg_add(app.PROFILE_KEY, name, kind, data)


def profile(wine):
    """The profile's values but the displays' kept bases ("Base:<monitor>"),
    which the filter writes at a display's first sight whatever the case."""
    values = wine.reg_values(app.PROFILE_KEY) or {}
    return {name: value for name, value in values.items() if not name.startswith("Base:")}


def panel(lumivane, visible=True):
    snap = windows.snapshot(lumivane.wine, lumivane.exe_dir.exe.name)
    found = snap.by_size(*PANEL_SIZE, visible=visible)
    return found[0] if found else None


def tip(lumivane):
    """The tip's window, the program's one layered window, once shown."""
    snap = windows.snapshot(lumivane.wine, lumivane.exe_dir.exe.name)
    return next((w for w in snap.windows if w.visible and w.exstyle & WS_EX_LAYERED), None)


def start(lumivane, timeout=START_BUDGET):
    """Starts the program as its folder stands and waits for the panel: the
    start neither crashed nor hung."""
    process = lumivane.start()
    wait_until(lambda: panel(lumivane) or not process.running(), timeout, interval=0.1,
               message=f"the panel within {timeout} s of the start")
    assert process.running(), f"the program ended with {process.returncode}"
    return process


def network_started(lumivane, timeout=START_BUDGET):
    """Waits until the start has begun its network work: the usage events and
    the update check start on threads of their own right before the tip's
    window is made, which shows itself (fully transparent) at once."""
    wait_until(lambda: tip(lumivane), timeout, interval=0.05, message="the tip's window")


def update_check_over(lumivane, timeout=UPDATE_CHECK_BUDGET):
    """Waits until the update check has run to its end, so that no offer can
    come any more (the offer box belongs to the check's thread)."""
    network_started(lumivane, timeout)
    lumivane.wait_thread_ended(UPDATE_THREAD, timeout)


def usage_events_sent(lumivane, timeout=START_BUDGET):
    """Waits until the start-up usage events have been sent, each request
    answered, failed or given up within its bounds."""
    network_started(lumivane, timeout)
    lumivane.wait_thread_ended(STAT_THREAD, timeout)


def wait_level(display, level, timeout=15):
    return wait_until(lambda: gamma.shown_level(display) == level, timeout,
                      message=f"level {level} on the display (shown: {gamma.shown_level(display)})")


def assert_sane_ramp(display):
    """The display shows the identity base ramp or one of its level rows."""
    level = gamma.shown_level(display)
    assert level is not None, f"a ramp that is no level's row: {gamma.read_ramp(display)}"


WM_NULL = 0


def assert_alive(lumivane, display):
    """The program runs, its windows answer (a hung thread would not), its
    panel exists and the tray shows an icon."""
    assert lumivane.running(), f"the program ended with {lumivane.returncode}"
    assert tray.send(lumivane.wine, lumivane.exe_dir.exe.name, WM_NULL) >= 1, "no window answers"
    assert panel(lumivane, visible=None), "the panel is gone"
    tray.tray(display)
