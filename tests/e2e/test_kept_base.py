"""The display's own colours survive a forced kill: each display's base ramp
is kept in the profile, and a start that finds our tint of it on the display
takes the kept base, not the tint. Observed from outside: the X gamma ramp
and the profile in the registry."""
import subprocess
import time

from lumitest import app, gamma, lumivane_exe, wait_until, x11
from test_filter_display import two_displays  # noqa: F401 (a fixture)
from test_panel import wait_level
from test_tray import open_menu, start

CALIBRATION = tuple([min(65535, int((i / 255) ** 1.3 * 65535)) for i in range(256)] for _ in range(3))


def kept_bases(wine):
    """{value name: bytes} of the profile's kept bases."""
    result = wine.run(["reg", "query", app.PROFILE_KEY])
    kept = {}
    for line in result.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[0].startswith("Base:") and fields[1] == "REG_BINARY":
            kept[fields[0]] = bytes.fromhex(fields[2])
    return kept


def exit_from_menu(lumivane, program, display):
    menu = open_menu(program, display)
    w, h = x11.geometry(menu, display)[2:]
    x11.click(menu, w // 2, h - 12, display=display)  # 退出
    assert lumivane.wait(timeout=20) == 0


def shows(display, ramp):
    return gamma.shown(gamma.read_ramp(display)) == gamma.shown(ramp)


def test_after_a_forced_kill_the_kept_base_is_the_base_again(
        lumivane, exe_dir, http_server, display, identity_ramp):
    start(lumivane, exe_dir, http_server, display)
    wait_level(display, 40)
    kept = kept_bases(lumivane.wine)
    assert len(kept) == 1 and len(next(iter(kept.values()))) == 4 + 8 + 1536, kept.keys()
    lumivane.last.stop()  # killed: the tint stays on the display
    assert gamma.shown_level(display) == 40

    program = start(lumivane, exe_dir, http_server, display)
    wait_level(display, 40)  # our row 40 of the display's own ramp, not of the tint
    time.sleep(1)
    assert gamma.shown_level(display) == 40
    assert kept_bases(lumivane.wine) == kept
    exit_from_menu(lumivane, program, display)
    assert gamma.read_ramp(display) == gamma.IDENTITY


def test_a_calibration_loaded_between_runs_becomes_the_base(
        lumivane, exe_dir, http_server, display, identity_ramp):
    start(lumivane, exe_dir, http_server, display)
    wait_level(display, 40)
    first = kept_bases(lumivane.wine)
    lumivane.last.stop()
    gamma.write_ramp(display, CALIBRATION)
    calibration = gamma.read_ramp(display)  # as the server keeps it, 8 bits an entry
    assert gamma.shown_level(display) is None

    program = start(lumivane, exe_dir, http_server, display)
    wait_until(lambda: shows(display, gamma.row(calibration, 40)), 20,
               message="row 40 of the calibration on the display")
    assert kept_bases(lumivane.wine) != first
    exit_from_menu(lumivane, program, display)
    assert shows(display, calibration)


def test_two_displays_each_keep_their_own_base(two_displays, http_server):
    """Each monitor's base is kept under its own identity."""
    wine, relay, display = two_displays
    exe_dir = app.ExeDir(wine, wine.drive_c / "lumitest" / "kept-two", lumivane_exe())
    exe_dir.write_conf(app.server_conf(http_server.url))
    app.clean_profile(wine)
    program = subprocess.Popen(["wine", str(exe_dir.exe)], env=relay, cwd=exe_dir.path,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_level(display, 40, timeout=60)
        kept = kept_bases(wine)
        assert len(kept) == 2, kept.keys()
        assert all(len(value) == 4 + 8 + 1536 for value in kept.values())
    finally:
        program.kill()
        program.wait(30)
