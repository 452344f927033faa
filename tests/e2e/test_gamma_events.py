"""The real program keeps its level on the display after the events that
reset gamma ramps, and the hotkeys change it; the ramp is read from outside.

Wine itself sends no power, session or foreground events: they are sent or
posted to the program's windows as Windows would (message_probe), and a
real WM_DISPLAYCHANGE comes from a Wine process setting the display mode.
"""
import shutil
import subprocess
import time

import pytest
from PIL import Image

from lumitest import app, gamma, tool_exe, wait_until, x11
from lumitest import tray
from lumitest.paths import require
from test_panel import PANEL_SIZE, saved_level, wait_level
from test_tray import Program

WM_POWERBROADCAST = 0x218
PBT_APMRESUMEAUTOMATIC = 0x12
PBT_POWERSETTINGCHANGE = 0x8013
WM_WTSSESSION_CHANGE = 0x2B1
WTS_SESSION_UNLOCK = 0x8
WM_QUERYENDSESSION = 0x11
WM_ENDSESSION = 0x16
# How long a reset ramp is left alone to show that nothing polls.
QUIET_SECONDS = 3


def message_probe(wine, *args):
    probe = require(tool_exe("message_probe"), "message_probe.exe")
    result = wine.run([probe, *map(str, args)], timeout=60)
    assert result.returncode == 0, result.stderr
    return result.stdout


def post(program, message, wparam):
    out = message_probe(program.wine, "--post", program.exe_name, message, wparam)
    assert int(out.split()[-1]) >= 1, out


def start(lumivane, exe_dir, http_server, display, conf=None, pos=40):
    exe_dir.write_conf({**app.server_conf(http_server.url), **(conf or {})})
    lumivane.wine.reg_add(app.PROFILE_KEY, "Pos", "REG_DWORD", pos)
    lumivane.start()
    program = Program(lumivane, display)
    program.wait_shown(PANEL_SIZE)
    wait_level(display, pos)
    time.sleep(0.5)  # the fade's last tick
    return program


def panel_x_window(program):
    panel = program.window(PANEL_SIZE)
    return next(w for w in program.lumivane.last.windows(visible=True)
                if x11.geometry(w, program.display) == panel.rect)


def test_events_put_the_level_back_on_the_display(lumivane, exe_dir, http_server, display,
                                                  identity_ramp):
    program = start(lumivane, exe_dir, http_server, display)

    # Without an event nothing looks at the ramp: a reset stays.
    gamma.reset_identity(display)
    time.sleep(QUIET_SECONDS)
    assert gamma.shown_level(display) == 0

    with tray.other_window(display) as other:
        events = [
            ("display change", lambda: message_probe(program.wine, "--display-change")),
            ("power resume", lambda: post(program, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC)),
            ("display on", lambda: post(program, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE)),
            ("session unlock", lambda: post(program, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK)),
            ("another program in front", lambda: program.turn_to_another_program(other)),
        ]
        for name, event in events:
            gamma.reset_identity(display)
            assert gamma.shown_level(display) == 0, name
            event()
            wait_until(lambda: gamma.shown_level(display) == 40, 10,
                       message=f"level 40 back after {name} (shown: {gamma.shown_level(display)})")


def test_gamma_check_puts_a_reset_ramp_back_within_its_period(lumivane, exe_dir, http_server,
                                                              display, identity_ramp):
    start(lumivane, exe_dir, http_server, display, conf={"gammaCheck": 2})
    for _ in range(2):
        gamma.reset_identity(display)
        reset = time.monotonic()
        wait_until(lambda: gamma.shown_level(display) == 40, 5, message="level 40 back")
        assert time.monotonic() - reset < 3.5


def test_a_cancelled_end_of_session_restores_then_brings_the_level_back(
        lumivane, exe_dir, http_server, display, identity_ramp):
    program = start(lumivane, exe_dir, http_server, display)
    tray.send(program.wine, program.exe_name, WM_QUERYENDSESSION)
    wait_until(lambda: gamma.shown_level(display) == 0, 10, message="the base ramp")
    tray.send(program.wine, program.exe_name, WM_ENDSESSION, 0)
    wait_until(lambda: gamma.shown_level(display) == 40, 10, message="level 40 back")
    assert lumivane.last.running()


def test_hotkeys_step_save_and_turn_the_filter_off_and_on(lumivane, exe_dir, http_server,
                                                          display, identity_ramp):
    program = start(lumivane, exe_dir, http_server, display)
    panel = panel_x_window(program)
    for _ in range(3):
        x11.key(panel, "alt+Prior", display=display)
        time.sleep(0.3)
    wait_level(display, 70)
    wait_until(lambda: saved_level(program.wine) == 70, 10, message="Pos = 70")

    x11.key(panel, "alt+End", display=display)
    wait_level(display, 0)
    time.sleep(0.5)
    assert saved_level(program.wine) == 70  # off is not saved
    x11.key(panel, "alt+End", display=display)
    wait_level(display, 70)

    x11.key(panel, "alt+Next", display=display)
    wait_level(display, 60)
    wait_until(lambda: saved_level(program.wine) == 60, 10, message="Pos = 60")


def test_hotkeys_off_in_conf_ini(lumivane, exe_dir, http_server, display, identity_ramp):
    program = start(lumivane, exe_dir, http_server, display, conf={"hotkeys": 0})
    x11.key(panel_x_window(program), "alt+Prior", display=display)
    time.sleep(1)
    assert gamma.shown_level(display) == 40
    assert saved_level(program.wine) == 40


def test_a_hotkey_another_program_holds_is_left_to_it(lumivane, exe_dir, http_server, display,
                                                      identity_ramp, tmp_path):
    out = tmp_path / "holder.out"
    probe = require(tool_exe("message_probe"), "message_probe.exe")
    with open(out, "wb") as sink:
        holder = lumivane.wine.start([probe, "--hold-alt-end", "60"], stdout=sink)
    try:
        wait_until(lambda: "held" in out.read_text(), 30, message="the other program's hotkey")
        assert "held 1" in out.read_text()
        program = start(lumivane, exe_dir, http_server, display)
        panel = panel_x_window(program)
        x11.key(panel, "alt+End", display=display)
        time.sleep(1)
        assert gamma.shown_level(display) == 40
        x11.key(panel, "alt+Prior", display=display)
        wait_level(display, 50)
    finally:
        holder.kill()
        holder.wait(10)


# A balloon holds a title line above its text; the icon's hover tip, one line.
BALLOON_MIN_HEIGHT = 40


def balloons(display):
    """Wine's balloons on the tray icon: shown windows of the shell's
    process, other than the tray, tall enough for a title and a text."""
    tray_window = x11.tray_window(display)

    def tall(wid):
        try:
            return x11.geometry(wid, display)[3] >= BALLOON_MIN_HEIGHT
        except subprocess.CalledProcessError:
            return False  # gone between the search and the look: a balloon going away

    return [wid for wid in x11.search(cls="^explorer.exe$", visible=True, display=display)
            if wid != tray_window and tall(wid)]


def test_a_display_that_refuses_strong_rows_gets_the_strongest_it_takes_and_one_balloon(
        lumivane, exe_dir, http_server, display, identity_ramp, tmp_path):
    # The pointer away from the tray icon, whose hover tip is no balloon.
    width, height = display.screen_size()
    x11.pointer(width // 2, height // 2, display=display)
    # The displays refuse every row stronger than 62: the variable is read by
    # a test build of the program only.
    refuse = {"LUMIVANE_TEST_REFUSE_BLUE_BELOW": str(gamma.row(gamma.IDENTITY, 62)[2][255])}
    exe_dir.write_conf(app.server_conf(http_server.url))
    lumivane.wine.reg_add(app.PROFILE_KEY, "Pos", "REG_DWORD", 70)
    shipped = lumivane.start(env=refuse)
    Program(lumivane, display).wait_shown(PANEL_SIZE)
    wait_level(display, 70)  # the shipped program ignores the variable
    shipped.stop()
    gamma.reset_identity(display)

    shutil.copy2(require(tool_exe("lumivane_refusing"), "lumivane_refusing.exe"), exe_dir.exe)
    lumivane.start(env=refuse)
    program = Program(lumivane, display)
    program.wait_shown(PANEL_SIZE)
    wait_level(display, 62)

    shown = wait_until(lambda: balloons(display), 20, message="the balloon on the tray icon")
    x, y, w, h = x11.geometry(shown[0], display)
    with Image.open(x11.screenshot(display, tmp_path / "balloon.png")) as screen:
        area = screen.convert("L").crop((x, y, x + w, y + h))
    assert min(area.getdata()) < 128, "the balloon shows text"
    assert saved_level(program.wine) == 70, "the level chosen stays saved"

    # Wine takes the balloon down after a while; a second refusal in the
    # same run tells nobody.
    wait_until(lambda: not balloons(display), 60, message="the balloon to go")
    x11.key(panel_x_window(program), "alt+Prior", display=display)
    wait_until(lambda: saved_level(program.wine) == 80, 10, message="Pos = 80")
    time.sleep(QUIET_SECONDS)
    assert gamma.shown_level(display) == 62
    assert not balloons(display)
