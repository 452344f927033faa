"""Bad settings on the real program: a damaged, odd or locked conf.ini and
profile values of the wrong type or out of range. Every case starts from the
same saved profile (level 55, a UID, version 2.0) and states its outcome; in
each the program starts within its budget, stays up with its panel and tray
icon, shows a sane ramp (never black) and keeps every saved value that the
case does not spoil itself."""
import random
import subprocess
import time
from dataclasses import dataclass, field

import pytest

from lumitest import app, tray, wait_until, x11
from lumitest.health import (PANEL_SIZE, POPUP_SIZE, SAVED_LEVEL, SAVED_PROFILE, SAVED_UID, SAVED_VERSION,
                             assert_alive, assert_sane_ramp, profile, seed_profile, start,
                             wait_level)
from test_tray import Program, run_value

STAT_ROUTE = "/data/collect/submit"
TEN_MB = 10 * 1024 * 1024
LONG = 300
# What reading conf.ini keeps of a longer value (254 characters).
KEPT = 254
# The one statistics request of a start whose version was reported before.
SENT = {"mc": "active_today", "ic": SAVED_UID}
# A popup that must not come is waited for this long after the click.
POPUP_WAIT = 2


def ini(*lines, encoding="gbk", bom=b""):
    return bom + ("\r\n".join(lines) + "\r\n").encode(encoding)


def servers(url):
    return [f"{k}={v}" for k, v in app.server_conf(url).items()]


def junk(size=4096, seed=7):
    return bytes(random.Random(seed).randrange(256) for _ in range(size))


def ten_megabytes_before(url):
    """An unrelated section of 10 MB of text, then the program's own."""
    line = b"note%07d=" + b"x" * 80 + b"\r\n"
    lines = [line % n for n in range(TEN_MB // len(line % 0) + 1)]
    return b"[notes]\r\n" + b"".join(lines) + ini(
        "[conf]", "autoStart=0", "mshow=1", f"version={SAVED_VERSION}", *servers(url))


@dataclass
class ConfCase:
    content: object          # url -> the bytes of conf.ini
    auto_start: bool         # the Run value is there after the start
    popup: bool              # a click on the icon shows the warning popup
    after: dict              # values conf.ini holds afterwards
    sent: dict = None        # query values of the start's request to conf.ini's server
    encoding: str = "gbk"    # conf.ini's text afterwards
    read_only: bool = False  # the file cannot be written (it keeps its bytes)
    checks: list = field(default_factory=list)  # more (bytes before, bytes after) checks


def is_big(before, after):
    assert len(after) >= TEN_MB, "the other section was kept"


def keeps_bom(before, after):
    assert after.startswith(b"\xff\xfe"), after[:16]


CONF_CASES = {
    # Nothing readable: every key is empty, so auto-start goes on and is
    # written, the popup is enabled, and the missing version is no update.
    "empty": ConfCase(lambda url: b"", auto_start=True, popup=True, after={"autoStart": "1"}),
    "binary-junk": ConfCase(lambda url: junk(), auto_start=True, popup=True, after={"autoStart": "1"}),
    # Read to its end like any other file.
    "ten-megabytes": ConfCase(ten_megabytes_before, auto_start=False, popup=False,
                              after={"autoStart": "0", "mshow": "1"}, sent=SENT, checks=[is_big]),
    # The first of a repeated key counts, and the program's write goes there.
    "repeated-keys": ConfCase(
        lambda url: ini("[conf]", "autoStart=0", "mshow=1", "autoStart=1", "mshow=0",
                        f"version={SAVED_VERSION}", *servers(url), "[conf]", "autoStart=1"),
        auto_start=False, popup=False, after={"autoStart": "0", "mshow": "1"}, sent=SENT),
    # 300 characters read as their first 254: "0..." and "1..." are neither
    # "0" nor "1", so auto-start is on and the popup enabled.
    "long-values": ConfCase(
        lambda url: ini("[conf]", "autoStart=0" + "x" * (LONG - 1), "mshow=" + "1" * LONG,
                        "channel=" + "c" * LONG, f"version={SAVED_VERSION}", *servers(url)),
        auto_start=True, popup=True, after={"autoStart": "1", "mshow": "1" * LONG},
        sent={**SENT, "c": "c" * KEPT}),
    # The writes fail unnoticed: auto-start goes on for this run only.
    "read-only": ConfCase(
        lambda url: ini("[conf]", "mshow=1", f"version={SAVED_VERSION}", *servers(url)),
        auto_start=True, popup=False, after={"mshow": "1"}, sent=SENT, read_only=True),
    # Unicode text with a byte-order mark reads as well, and stays Unicode.
    "utf16-bom": ConfCase(
        lambda url: ini("[conf]", "autoStart=0", "mshow=1", f"version={SAVED_VERSION}",
                        *servers(url), encoding="utf-16-le", bom=b"\xff\xfe"),
        auto_start=False, popup=False, after={"autoStart": "0", "mshow": "1"},
        sent=SENT, encoding="utf-16", checks=[keeps_bom]),
}


def make_immutable(path):
    if subprocess.run(["chattr", "+i", path], capture_output=True).returncode != 0:
        pytest.skip("this file system cannot make a file immutable")


def popup_shows(program, display):
    """Clicks the icon: the panel comes, and the popup with it or not."""
    tray.click_icon(display)
    program.wait_shown(PANEL_SIZE)
    if program.shown(POPUP_SIZE):
        return True
    time.sleep(POPUP_WAIT)
    return program.shown(POPUP_SIZE)


@pytest.mark.parametrize("name", list(CONF_CASES))
def test_a_bad_conf_ini_has_a_defined_outcome(name, lumivane, exe_dir, http_server, display,
                                              identity_ramp):
    case = CONF_CASES[name]
    wine = lumivane.wine
    seed_profile(wine)
    before = case.content(http_server.url)
    exe_dir.conf_ini.write_bytes(before)
    if case.read_only:
        make_immutable(exe_dir.conf_ini)
    try:
        start(lumivane)
        wait_level(display, SAVED_LEVEL)
        assert_alive(lumivane, display)

        wait_until(lambda: (run_value(wine) is not None) == case.auto_start, 10,
                   message=f"the Run value {'set' if case.auto_start else 'absent'}")
        assert popup_shows(Program(lumivane, display), display) == case.popup
        if case.sent:
            requests = http_server.requests_to(STAT_ROUTE)
            assert len(requests) == 1, [r.path for r in requests]
            query = requests[0].query()
            assert {k: query.get(k) for k in case.sent} == case.sent

        after = exe_dir.conf_ini.read_bytes()
        if case.read_only:
            assert after == before
        values = app.parse_ini_section(after.decode(case.encoding, "replace"), "conf")
        assert {k: values.get(k) for k in case.after} == case.after
        for check in case.checks:
            check(before, after)

        assert profile(wine) == SAVED_PROFILE
        assert_alive(lumivane, display)
        assert_sane_ramp(display)
    finally:
        subprocess.run(["chattr", "-i", exe_dir.conf_ini], capture_output=True)


# -- profile values ---------------------------------------------------------

@dataclass
class ProfileCase:
    stored: dict             # profile entries written over the saved ones
    level: int               # the level the start fades to
    after: dict              # entries that differ from the saved profile afterwards
    steps: list = field(default_factory=list)  # (hotkeys, level shown and saved)


NEW_UID = object()  # a fresh identifier of the right form, stored as text

PROFILE_CASES = {
    # Unreadable as a number: the level is missing, so 40 is shown and stored.
    "pos-as-text": ProfileCase({"Pos": ("REG_SZ", "55")}, 40, {"Pos": ("REG_DWORD", "0x28")}),
    # Unreadable as text: a new identifier is made and stored as text.
    "uid-as-dword": ProfileCase({"UID": ("REG_DWORD", "0x1234")}, SAVED_LEVEL, {"UID": NEW_UID}),
    "pos-negative": ProfileCase({"Pos": ("REG_DWORD", "0xfffffffb")}, 40, {"Pos": ("REG_DWORD", "0x28")}),
    # Above 100 shows 100 and stays stored until the user picks a level; the
    # hotkeys step from the 100 on show.
    "pos-1000": ProfileCase({"Pos": ("REG_DWORD", "0x3e8")}, 100, {"Pos": ("REG_DWORD", "0x3e8")},
                            steps=[("alt+Prior", 100), ("alt+Next", 90)]),
    "pos-int-max": ProfileCase({"Pos": ("REG_DWORD", "0x7fffffff")}, 100,
                               {"Pos": ("REG_DWORD", "0x7fffffff")},
                               steps=[("alt+Prior", 100), ("alt+Next", 90)]),
}


def saved_pos(wine):
    value = profile(wine).get("Pos")
    return int(value[1], 16) if value and value[0] == "REG_DWORD" else None


def panel_x_window(program):
    panel = program.window(PANEL_SIZE)
    return next(w for w in program.lumivane.last.windows(visible=True)
                if x11.geometry(w, program.display) == panel.rect)


@pytest.mark.parametrize("name", list(PROFILE_CASES))
def test_a_bad_profile_value_has_a_defined_outcome(name, lumivane, exe_dir, http_server, display,
                                                   identity_ramp):
    case = PROFILE_CASES[name]
    wine = lumivane.wine
    seed_profile(wine, case.stored)
    exe_dir.write_conf({**app.server_conf(http_server.url), "version": SAVED_VERSION,
                        "autoStart": "0", "mshow": "1"})
    start(lumivane)
    wait_level(display, case.level)
    assert_alive(lumivane, display)

    expected = {**SAVED_PROFILE, **case.after}
    stored = profile(wine)
    if expected["UID"] is NEW_UID:
        assert stored["UID"][0] == "REG_SZ" and stored["UID"][1] != SAVED_UID, stored["UID"]
        assert [r.query()["ic"] for r in http_server.requests_to(STAT_ROUTE)] == [stored["UID"][1]]
        expected["UID"] = stored["UID"]
    assert stored == expected
    assert app.parse_ini_section(exe_dir.conf_ini.read_bytes().decode("gbk"), "conf")["mshow"] == "1"

    if case.steps:
        time.sleep(0.5)  # the fade's last tick
        program = Program(lumivane, display)
        for keys, level in case.steps:
            x11.key(panel_x_window(program), keys, display=display)
            wait_until(lambda: saved_pos(wine) == level, 10,
                       message=f"Pos = {level} after {keys} (Pos: {saved_pos(wine)})")
            wait_level(display, level)
    assert_alive(lumivane, display)
    assert_sane_ramp(display)
