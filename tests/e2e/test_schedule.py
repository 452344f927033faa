"""The night schedule and the one-hour pause of the real program, driven from
the tray menu and conf.ini and observed from outside: conf.ini, the menu's
check marks and the X gamma ramp."""
import time

import pytest
from PIL import Image

from lumitest import gamma, wait_until, x11
from test_gamma_events import panel_x_window
from test_tray import open_menu, start

# The menu's items from the top: 开机启动, 自动（日落后开启）, 暂停一小时, then a
# separator and 退出.
AUTO_START, SCHEDULE, PAUSE = range(3)
ITEM_HEIGHT = 18  # measured: Wine draws the items 18 pixels apart, 2 below the border
DEFAULTS = {"schedule": "1", "latitude": "", "longitude": "", "nightStart": "21:00", "nightEnd": "07:00",
            "nightLevel": "60", "dayLevel": "0", "transition": "30"}
FADE_TIMEOUT = 20


def checked_items(program, display, tmp_path):
    """The rows of the open tray menu that carry a check mark: dark pixels
    in the menu's left column beside the item."""
    menu = wait_until(program.menu_window, 15, message="the tray menu")
    x, y, _, _ = x11.geometry(menu, display)
    marked = set()
    with Image.open(x11.screenshot(display, tmp_path / "menu.png")) as screen:
        grey = screen.convert("L")
        for row in (AUTO_START, SCHEDULE, PAUSE):
            top = y + 2 + row * ITEM_HEIGHT
            column = grey.crop((x + 2, top, x + 18, top + ITEM_HEIGHT))
            if sum(count for count, v in column.getcolors(16 * ITEM_HEIGHT) if v < 100) > 3:
                marked.add(row)
    return marked


def choose(program, display, row):
    """Opens the tray menu and chooses the item of that row."""
    menu = open_menu(program, display)
    w = x11.geometry(menu, display)[2]
    x11.click(menu, w // 2, 2 + row * ITEM_HEIGHT + ITEM_HEIGHT // 2, display=display)
    wait_until(lambda: program.menu_window() is None, 10, message="the menu to close")


def close_menu(program, display):
    x11.key(program.menu_window(), "Escape", display=display)
    wait_until(lambda: program.menu_window() is None, 10, message="the menu to close")


def local_clock(offset_minutes):
    """HH:MM of the local time that many minutes from now (Wine shares the
    machine's time zone)."""
    return time.strftime("%H:%M", time.localtime(time.time() + offset_minutes * 60))


def wait_for_level(display, level, timeout=FADE_TIMEOUT):
    wait_until(lambda: gamma.shown_level(display) == level, timeout,
               message=f"level {level} on the display (shows {gamma.shown_level(display)})")


def test_menu_turns_the_schedule_on_with_defaults_and_keeps_typed_values(
        lumivane, exe_dir, http_server, display, identity_ramp, tmp_path):
    program = start(lumivane, exe_dir, http_server, display, conf={"nightLevel": "85", "transition": "abc"})
    open_menu(program, display)
    assert checked_items(program, display, tmp_path) == {AUTO_START}
    close_menu(program, display)

    choose(program, display, SCHEDULE)
    conf = wait_until(lambda: (c := exe_dir.read_conf()).get("schedule") == "1" and c, 10,
                      message="schedule = 1")
    assert {k: conf.get(k) for k in DEFAULTS} == {**DEFAULTS, "nightLevel": "85", "transition": "abc"}
    open_menu(program, display)
    assert checked_items(program, display, tmp_path) == {AUTO_START, SCHEDULE}
    close_menu(program, display)

    choose(program, display, SCHEDULE)
    wait_until(lambda: exe_dir.read_conf().get("schedule") == "0", 10, message="schedule = 0")
    assert exe_dir.read_conf()["nightLevel"] == "85"
    open_menu(program, display)
    assert checked_items(program, display, tmp_path) == {AUTO_START}
    close_menu(program, display)


@pytest.mark.parametrize("night_from, night_to, level", [
    (-60, 60, 70),     # now is night
    (60, 180, 15),     # night is still to come: the day level
    (-180, -60, 15),   # night is over
])
def test_fixed_hours_around_now_decide_the_level_on_the_display(
        lumivane, exe_dir, http_server, display, identity_ramp, night_from, night_to, level):
    conf = {"schedule": "1", "nightStart": local_clock(night_from), "nightEnd": local_clock(night_to),
            "nightLevel": "70", "dayLevel": "15", "transition": "0"}
    start(lumivane, exe_dir, http_server, display, conf=conf)
    wait_for_level(display, level)
    # Starting with the schedule on writes none of its keys.
    written = exe_dir.read_conf()
    assert {k: written.get(k) for k in conf} == conf
    assert "latitude" not in written


def test_pause_restores_the_base_ramp_at_once_and_choosing_again_brings_the_level_back(
        lumivane, exe_dir, http_server, display, identity_ramp, tmp_path):
    program = start(lumivane, exe_dir, http_server, display)
    wait_for_level(display, 40)

    choose(program, display, PAUSE)
    wait_for_level(display, 0, timeout=2)
    open_menu(program, display)
    assert checked_items(program, display, tmp_path) == {AUTO_START, PAUSE}
    close_menu(program, display)
    time.sleep(1)
    assert gamma.shown_level(display) == 0

    choose(program, display, PAUSE)
    wait_for_level(display, 40)
    open_menu(program, display)
    assert checked_items(program, display, tmp_path) == {AUTO_START}
    close_menu(program, display)


def test_pause_under_the_schedule_and_exit_during_it_leaves_the_base_ramp(
        lumivane, exe_dir, http_server, display, identity_ramp):
    program = start(lumivane, exe_dir, http_server, display, conf={
        "schedule": "1", "nightStart": local_clock(-60), "nightEnd": local_clock(60),
        "nightLevel": "70", "transition": "0"})
    wait_for_level(display, 70)
    choose(program, display, PAUSE)
    wait_for_level(display, 0, timeout=2)
    menu = open_menu(program, display)
    x, y, w, h = x11.geometry(menu, display)
    x11.click(menu, w // 2, h - 12, display=display)   # 退出
    assert lumivane.wait(timeout=20) == 0
    assert gamma.shown_level(display) == 0


@pytest.mark.long
def test_a_level_set_by_hand_holds_to_the_boundary_then_hands_back_without_a_jump(
        lumivane, exe_dir, http_server, display, identity_ramp):
    """Night begins at a fixed hour B, with a two-minute transition from B
    on. A level set by hand before it holds until B itself and then goes to
    the night level over the transition's two minutes, a step a minute; the
    level the transition starts from (the day's) never shows."""
    boundary = (int(time.time() + 40) // 60 + 1) * 60
    conf = {"schedule": "1", "nightStart": time.strftime("%H:%M", time.localtime(boundary)),
            "nightEnd": time.strftime("%H:%M", time.localtime(boundary + 6 * 3600)),
            "nightLevel": "80", "dayLevel": "10", "transition": "2"}
    program = start(lumivane, exe_dir, http_server, display, conf=conf)
    wait_for_level(display, 10)
    for level in (20, 30, 40):
        x11.key(panel_x_window(program), "alt+Prior", display=display)
        wait_for_level(display, level, timeout=10)
    assert time.time() < boundary - 2, "the hand level was set before the boundary"

    seen = []
    while time.time() < boundary + 135 and (not seen or seen[-1][1] != 80):
        seen.append((round(time.time() - boundary, 1), gamma.shown_level(display)))
        time.sleep(0.5)
    assert {level for at, level in seen if at < 55} == {40}, f"held until the hand-over's first step: {seen}"
    assert 60 in {level for at, level in seen if 65 < at < 115}, seen
    assert seen[-1][1] == 80, seen
    levels = [level for _, level in seen]
    assert levels == sorted(levels) and 10 not in levels, seen
