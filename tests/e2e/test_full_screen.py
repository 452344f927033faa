"""A display is left untinted while a full-screen window is in front of it
(fullscreenPause=1 in conf.ini): the real program, a probe window that fills
a display, and the ramp read from outside.

X keeps one ramp for all outputs, so with two displays the writes of each
display are told apart in Wine's relay trace of SetDeviceGammaRamp, by the
DC the program created for that display; the ramp read back from X shows
what the last write carried.
"""
import re
import subprocess
import time

import pytest

from lumitest import app, gamma, lumivane_exe, tool_exe, wait_until
from lumitest.paths import require
from test_filter_display import RAMP_CALLS, RELAY_KEY, ramp_calls, two_displays  # noqa: F401
from test_gamma_events import WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, message_probe, start
from test_panel import wait_level

# How long a display is watched to show that nothing changes.
QUIET_SECONDS = 3
LEVEL = 40
# The timer that looks at the foreground again while a display is paused.
CHECK_TIMER = 1101


class FullScreenWindow:
    """fullscreen_probe.exe: a borderless window filling one display, in
    front; commands go to it one a line."""

    def __init__(self, wine, folder, *args, env=None):
        self.out = folder / f"fullscreen-{time.monotonic_ns()}.out"
        with open(self.out, "wb") as sink:
            self.process = subprocess.Popen(
                ["wine", str(require(tool_exe("fullscreen_probe"), "fullscreen_probe.exe")), *args],
                env=env or wine.env, stdin=subprocess.PIPE, stdout=sink, stderr=subprocess.DEVNULL)
        line = wait_until(lambda: self._line("window "), 30, message="the full-screen window")
        self.facts = dict(field.split("=", 1) for field in line.split()[1:])

    def _line(self, start):
        return next((line for line in self.out.read_text(errors="replace").splitlines()
                     if line.startswith(start)), None)

    def command(self, name):
        self.process.stdin.write(name.encode() + b"\n")
        self.process.stdin.flush()
        wait_until(lambda: self._line(f"done {name}"), 10, message=f"the probe to {name}")

    def close(self):
        if self.process.poll() is None:
            self.command("close")
            assert self.process.wait(30) == 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def stays_at(display, level):
    deadline = time.monotonic() + QUIET_SECONDS
    while time.monotonic() < deadline:
        assert gamma.shown_level(display) == level
        time.sleep(0.2)


def test_a_full_screen_window_in_front_gets_the_base_ramp_until_it_goes(
        lumivane, exe_dir, http_server, display, identity_ramp, tmp_path):
    program = start(lumivane, exe_dir, http_server, display, conf={"fullscreenPause": 1}, pos=LEVEL)
    # In front of the program's own panel: the program is told it lost the
    # foreground.
    with FullScreenWindow(program.wine, tmp_path) as window:
        assert window.facts["foreground"] == "1"
        wait_level(display, 0)
        window.command("minimize")
        wait_level(display, LEVEL)
    # In front of another program's window, one pixel short of the display
    # and so a window like any other: only the new window tells.
    with FullScreenWindow(program.wine, tmp_path, "--short") as other:
        assert other.facts["foreground"] == "1"
        stays_at(display, LEVEL)
        with FullScreenWindow(program.wine, tmp_path) as window:
            wait_level(display, 0)
            window.close()
            wait_level(display, LEVEL)
        # A window leaving full screen where it stands.
        with FullScreenWindow(program.wine, tmp_path) as window:
            wait_level(display, 0)
            window.command("shrink")
            wait_level(display, LEVEL)
    assert lumivane.last.running()


def test_foreground_events_alone_pause_and_resume(lumivane, exe_dir, http_server, display,
                                                  identity_ramp, tmp_path):
    """Windows tells other processes of foreground changes, minimising and
    destroying; the probe sends those events as Windows would. From the
    first one on they are all the program goes by: a window restored from
    the taskbar is caught, which Wine alone never tells of."""
    program = start(lumivane, exe_dir, http_server, display, conf={"fullscreenPause": 1}, pos=LEVEL)
    with FullScreenWindow(program.wine, tmp_path, "--short", "--announce"):
        with FullScreenWindow(program.wine, tmp_path, "--announce") as window:
            wait_level(display, 0)
            for command, level in [("minimize", LEVEL), ("restore", 0), ("close", LEVEL)]:
                window.command(command)
                wait_until(lambda: gamma.shown_level(display) == level, 15,
                           message=f"level {level} after {command}")


def test_a_window_in_front_that_changes_its_size_is_followed_by_events_alone(
        lumivane, exe_dir, http_server, display, identity_ramp, tmp_path):
    """Once foreground events arrive, nothing polls: a window in front that
    grows to fill its display (a browser's F11) or leaves full screen where
    it stands (Esc in a video) is noticed by its own move events."""
    program = start(lumivane, exe_dir, http_server, display, conf={"fullscreenPause": 1}, pos=LEVEL)
    with FullScreenWindow(program.wine, tmp_path, "--short", "--announce") as window:
        stays_at(display, LEVEL)
        window.command("grow")
        wait_level(display, 0)
        window.command("shrink")
        wait_level(display, LEVEL)
        window.command("grow")
        wait_level(display, 0)
        window.close()
        wait_level(display, LEVEL)


@pytest.mark.parametrize("conf", [{}, {"fullscreenPause": 0}, {"fullscreenPause": "yes"}])
def test_without_the_setting_a_full_screen_window_changes_nothing(
        lumivane, exe_dir, http_server, display, identity_ramp, tmp_path, conf):
    program = start(lumivane, exe_dir, http_server, display, conf=conf, pos=LEVEL)
    with FullScreenWindow(program.wine, tmp_path) as window:
        assert window.facts["foreground"] == "1"
        stays_at(display, LEVEL)


class RelayTrace:
    """The program's ramp writes from its relay trace, each as the device of
    the DC it went through."""

    CREATE = re.compile(r'^(\w+):Call gdi32\.CreateDCW\(\w+ L"DISPLAY",\w+ L"([^"]*)"')

    def __init__(self, path):
        self.path = path

    def text(self):
        return self.path.read_text(errors="replace")

    def devices_by_dc(self):
        """{DC: device} of the DCs made for named displays."""
        found, pending = {}, {}
        for line in self.text().splitlines():
            call = self.CREATE.match(line)
            if call:
                pending[call.group(1)] = call.group(2).replace("\\\\", "\\")
                continue
            ret = re.match(r"^(\w+):Ret  gdi32\.CreateDCW\(.*retval=(\w+)", line)
            if ret and ret.group(1) in pending:
                found[ret.group(2)] = pending.pop(ret.group(1))
        return found

    def size(self):
        return len(self.text())

    def ticks(self, timer, since):
        """WM_TIMER messages of `timer` handled after character `since`."""
        return self.text()[since:].count(f"msg=WM_TIMER,wp={timer:08x}")

    def writes(self):
        by_dc = self.devices_by_dc()
        return [by_dc.get(dc, dc) for dc in ramp_calls(self.text(), "SetDeviceGammaRamp")]


DISPLAY1, DISPLAY2 = r"\\.\DISPLAY1", r"\\.\DISPLAY2"


def test_only_the_display_the_window_fills_is_paused(two_displays, http_server, tmp_path):
    wine, relay, display = two_displays
    # Window procedures show in the trace once a function of user32 is traced.
    wine.reg_add(RELAY_KEY, "RelayInclude", "REG_SZ",
                 RAMP_CALLS + ";gdi32.CreateDCW;user32.GetForegroundWindow")
    exe_dir = app.ExeDir(wine, wine.drive_c / "lumitest" / "two", lumivane_exe())
    exe_dir.write_conf({**app.server_conf(http_server.url), "fullscreenPause": 1})
    wine.reg_add(app.PROFILE_KEY, "Pos", "REG_DWORD", LEVEL)
    trace = RelayTrace(tmp_path / "relay.txt")
    with open(trace.path, "wb") as sink:
        program = subprocess.Popen(["wine", str(exe_dir.exe)], env=relay, cwd=exe_dir.path,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=sink)
    try:
        wait_level(display, LEVEL, timeout=60)
        time.sleep(1)  # the fade's last tick
        assert set(trace.writes()) == {DISPLAY1, DISPLAY2}
        # Another program's window takes the foreground first: X has one ramp
        # for both displays, and the program, on losing the foreground, puts
        # its level back where the ramp differs, which here is everywhere.
        other = FullScreenWindow(wine, tmp_path, "1", "--short")
        time.sleep(1)
        mark = len(trace.writes())

        with other, FullScreenWindow(wine, tmp_path, "2") as window:
            assert window.facts["device"] == DISPLAY2 and window.facts["foreground"] == "1"
            paused_at = trace.size()
            wait_level(display, 0)
            assert trace.writes()[mark:] == [DISPLAY2]  # the base, shown last
            # The level goes back on the displays: on the first one only.
            mark = len(trace.writes())
            sent = message_probe(wine, "--post", exe_dir.exe.name, WM_POWERBROADCAST,
                                 PBT_APMRESUMEAUTOMATIC)
            assert int(sent.split()[-1]) >= 1, sent
            wait_level(display, LEVEL)
            assert trace.writes()[mark:] == [DISPLAY1]

            # While paused the foreground is looked at again.
            wait_until(lambda: trace.ticks(CHECK_TIMER, paused_at) > 0, 5,
                       message="the foreground check while paused")

            # The window closes: the second display gets the level again.
            mark = len(trace.writes())
            window.close()
            wait_until(lambda: trace.writes()[mark:] == [DISPLAY2], 10,
                       message=f"one write on the second display: {trace.writes()[mark:]}")
            assert gamma.shown_level(display) == LEVEL
        # Nothing paused: nothing wakes the program.
        idle_from = trace.size()
        time.sleep(QUIET_SECONDS)
        assert trace.ticks(CHECK_TIMER, idle_from) == 0
    finally:
        program.kill()
        program.wait()
