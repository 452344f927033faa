"""The real program in odd surroundings: a display without a gamma ramp, a
shell that restarts and has lost the icon, and the executable in a folder
too deep for the path buffers or with Chinese characters in its name."""
import copy
import shutil

import pytest

from lumitest import app, gamma, tray, wait_until, x11
from lumitest import display as displays
from lumitest.health import (SAVED_LEVEL, SAVED_PROFILE, SAVED_UID, SAVED_VERSION, assert_alive,
                             assert_sane_ramp, panel, profile, seed_profile, wait_level)
from lumitest.paths import lumivane_exe, require, tool_exe
from lumitest.wine import Wine
from test_faults_settings import panel_x_window, popup_shows
from test_online import STAT_ROUTE
from test_tray import POPUP_SIZE, Program, open_menu, run_value
from test_tray import start as start_with_tray

# Only the ramp calls are traced, so the trace stays small.
RELAY_KEY = r"HKCU\Software\Wine\Debug"
RAMP_CALLS = "gdi32.GetDeviceGammaRamp;gdi32.SetDeviceGammaRamp"
TRAY_ICON_ID = 128  # the program's icon in the notification area


def relay_calls(log, name):
    return [line for line in log.read_text(errors="replace").splitlines()
            if f"Call gdi32.{name}(" in line]


@pytest.mark.timeout(600)
def test_without_gamma_support_the_program_runs_and_writes_no_ramp(tmp_path_factory, tmp_path):
    """Plain Xvfb has no gamma ramp: the capture fails, so no ramp is ever
    written, Exit included; panel, tray icon and menu work as usual."""
    with displays.Xvfb(tmp_path_factory.mktemp("xvfb")) as screen:
        assert gamma.ramp_size(screen) is None, "Xvfb grew a gamma ramp"
        wine = Wine(tmp_path_factory.mktemp("prefix-xvfb"), screen.name)
        try:
            wine.boot()
            wine.reg_add(RELAY_KEY, "RelayInclude", "REG_SZ", RAMP_CALLS)
            traced = copy.copy(wine)
            traced.env = {**wine.env, "WINEDEBUG": "-all,+relay"}
            exe_dir = app.ExeDir(traced, wine.drive_c / "lumitest" / "xvfb", lumivane_exe())
            exe_dir.write_conf({"statServer": "http://127.0.0.1:1", "updateServer": "http://127.0.0.1:1"})
            seed_profile(wine)
            log = tmp_path / "relay.log"
            with open(log, "wb") as trace:
                lumivane = app.Lumivane(traced, exe_dir)
                lumivane.start(stderr=trace)
                try:
                    wait_until(lambda: panel(lumivane), 30, message="the panel")
                    program = Program(lumivane, screen)
                    assert popup_shows(program, screen)
                    # A hotkey changes and saves the level though no ramp
                    # can show it.
                    x11.key(panel_x_window(program), "alt+Prior", display=screen)
                    wait_until(lambda: profile(wine)["Pos"] == ("REG_DWORD", hex(SAVED_LEVEL + 10)),
                               10, message="the stepped level saved")
                    menu = open_menu(program, screen)
                    x, y, w, h = x11.geometry(menu, screen)
                    x11.click(menu, w // 2, h - 12, display=screen)   # "退出"
                    assert lumivane.wait(timeout=20) == 0
                finally:
                    lumivane.stop_all()
            assert relay_calls(log, "GetDeviceGammaRamp"), "the trace saw the capture"
            assert relay_calls(log, "SetDeviceGammaRamp") == []
            assert profile(wine) == {**SAVED_PROFILE, "Pos": ("REG_DWORD", hex(SAVED_LEVEL + 10))}
        finally:
            wine.shutdown()


def test_a_restarted_shell_that_lost_the_icon_gets_it_back(lumivane, exe_dir, http_server, display,
                                                          tmp_path):
    """A shell that crashed starts with no icons and broadcasts
    "TaskbarCreated": the icon comes back, once, and works. (test_tray sends
    the message to a shell that still holds the icon.)"""
    wine, exe_name = lumivane.wine, exe_dir.exe.name
    program = start_with_tray(lumivane, exe_dir, http_server, display)
    probe = require(tool_exe("message_probe"), "message_probe.exe")
    result = wine.run([probe, "--forget-icon", exe_name, TRAY_ICON_ID])
    assert result.stdout.split() == ["forgot", "1"], result.stdout + result.stderr
    wait_until(lambda: tray.icon_count(display, tmp_path) == 0, 10, message="the icon to go")

    assert tray.send(wine, exe_name, "TaskbarCreated") >= 1
    wait_until(lambda: tray.icon_count(display, tmp_path) == 1, 10, message="the icon to come back")
    tray.click_icon(display)
    program.wait_shown(POPUP_SIZE)
    assert tray.icon_count(display, tmp_path) == 1
    assert lumivane.running()


# -- where the executable lives -------------------------------------------

def deep_folder(parent):
    """A folder whose Windows path is longer than 260 characters."""
    folder = parent
    while len(str(folder)) - len(str(parent)) < 270:
        folder = folder / ("深" + "d" * 59)
    return folder


@pytest.mark.parametrize("where, reads_conf", [
    # Too deep for the 260-character buffers: conf.ini is neither read nor
    # written (so every key reads empty), and no Run value names a path that
    # was cut.
    ("deep", False),
    # Chinese, with 謀 (its second byte a backslash's in code page 936): conf.ini
    # beside the exe is read and written as anywhere else.
    ("护眼 蓝光謀", True),
])
def test_conf_ini_beside_the_exe_in_an_odd_folder(where, reads_conf, lumivane, exe_dir, http_server,
                                                  display, identity_ramp):
    wine = lumivane.wine
    folder = deep_folder(exe_dir.path) if where == "deep" else exe_dir.path / where
    folder.mkdir(parents=True)
    exe = folder / exe_dir.exe.name
    shutil.copy2(exe_dir.exe, exe)
    conf = folder / "conf.ini"
    lines = ["[conf]", "mshow=1", f"version={SAVED_VERSION}"] + \
        [f"{k}={v}" for k, v in app.server_conf(http_server.url).items()]
    before = ("\r\n".join(lines) + "\r\n").encode("gbk")
    conf.write_bytes(before)
    seed_profile(wine)

    lumivane.start(exe)
    wait_until(lambda: panel(lumivane), 30, message="the panel")
    wait_level(display, SAVED_LEVEL)
    assert_alive(lumivane, display)
    program = Program(lumivane, display)

    if reads_conf:
        # Read: the statistics went to conf.ini's server with the saved UID,
        # and "mshow" keeps the popup away.
        requests = http_server.wait_for_requests(route=STAT_ROUTE)
        assert {r.query()["ic"] for r in requests} == {SAVED_UID}
        assert not popup_shows(program, display)
        # Written: auto-start went on there, with the Run value naming the exe
        # in quotes (the folder has a space).
        wait_until(lambda: app.parse_ini_section(conf.read_bytes().decode("gbk"), "conf")
                   .get("autoStart") == "1", 10, message='autoStart = "1" in conf.ini')
        assert run_value(wine) == f'"{wine.windows_path(exe)}"'
    else:
        assert popup_shows(program, display)
        assert http_server.requests_to(STAT_ROUTE) == []
        assert conf.read_bytes() == before
        assert [run_value(wine, key) for key in app.RUN_KEYS] == [None, None]
    assert sorted(p.name for p in folder.iterdir()) == sorted([exe.name, "conf.ini"])

    assert profile(wine) == SAVED_PROFILE
    assert_alive(lumivane, display)
    assert_sane_ramp(display)
