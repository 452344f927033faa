"""The tray host of the real program: the icon's clicks and menu, the
warning popup, auto-hide, auto-start, Exit, a second start and the shell's
and the session's messages, all observed from outside (windows, the X gamma
ramp, conf.ini, the registry, the tray's pixels)."""
import threading
import time

import pytest
from PIL import Image

from lumitest import app, gamma, tray, wait_until, window_texts, windows, x11
from lumitest.paths import screenshot

PANEL_SIZE = (355, 109)
TIP_SIZE = (420, 279)
POPUP_SIZE = (245, 33)
CLOSE_BUTTON = 1002
RUN_KEY_MACHINE, RUN_KEY_USER = app.RUN_KEYS
# The auto-hide check runs every 2 s; without a window manager Wine then
# waits up to 2 s for each of the two windows it hides to be withdrawn.
HIDE_TIMEOUT = 10


class Program:
    """The started program's windows, looked up afresh on each call."""

    def __init__(self, lumivane, display):
        self.lumivane, self.display = lumivane, display
        self.wine = lumivane.wine
        self.exe_name = lumivane.exe_dir.exe.name

    def snapshot(self):
        return windows.snapshot(self.wine, self.exe_name)

    def window(self, size):
        found = [w for w in self.snapshot().windows if w.size == size]
        return found[0] if found else None

    def shown(self, size):
        w = self.window(size)
        return bool(w and w.visible)

    def popup(self):
        return self.snapshot().with_child(CLOSE_BUTTON)

    def wait_shown(self, size, shown=True, timeout=15):
        what = {PANEL_SIZE: "the panel", POPUP_SIZE: "the popup", TIP_SIZE: "the tip"}[size]
        wait_until(lambda: self.shown(size) == shown, timeout,
                   message=f"{what} to be {'shown' if shown else 'hidden'}")

    def menu_window(self):
        """The X window of the open tray menu: a shown window of the program
        that is none of the panel, the tip, the popup and the host at rest."""
        own = {PANEL_SIZE, TIP_SIZE, POPUP_SIZE, (0, 0)}
        menus = [w.rect for w in self.snapshot().windows if w.visible and w.size not in own]
        if not menus:
            return None
        for wid in x11.search(cls=f"^{self.exe_name}$", visible=True, display=self.display):
            if x11.geometry(wid, self.display) == menus[0]:
                return wid
        return None

    def turn_to_another_program(self, other):
        """The X focus goes from the program's foreground window to another
        program's X window: Wine then reports a foreground window that is
        none of the program's. (Wine notices focus leaving only the window
        it holds as the foreground.)"""
        snap = self.snapshot()
        front = next((w for w in snap.windows if w.hwnd == snap.foreground), None)
        if front:
            x, y, w, h = front.rect
            target = (x, y, max(w, 1), max(h, 1))  # a 0 x 0 window is 1 x 1 in X
            for wid in self.lumivane.last.windows(visible=True):
                if x11.geometry(wid, self.display) == target:
                    x11.focus(wid, self.display)
                    break
        other.focus()


def click_at(display, x, y, button=1):
    x11.pointer(x, y, "click", str(button), display=display)


def start(lumivane, exe_dir, http_server, display, conf=None, keep_conf=False, wait_for_tray=True):
    if not keep_conf:
        exe_dir.write_conf({**app.server_conf(http_server.url), **(conf or {})})
    lumivane.start()
    program = Program(lumivane, display)
    program.wait_shown(PANEL_SIZE)
    if wait_for_tray:
        tray.tray(display)
    return program


def run_value(wine, key=RUN_KEY_USER):
    return wine.reg_query(key, app.RUN_VALUE)


def menu_is_checked(display, wid, tmp_path):
    """Whether the first item ("开机启动") carries a check mark: dark pixels
    in the menu's left column beside the first item."""
    x, y, w, h = x11.geometry(wid, display)
    with Image.open(x11.screenshot(display, tmp_path / "menu.png")) as screen:
        column = screen.convert("L").crop((x + 2, y + 2, x + 18, y + 22))
    return sum(count for count, v in column.getcolors(16 * 20) if v < 100) > 3


def open_menu(program, display):
    tray.click_icon(display, button=3)
    return wait_until(program.menu_window, 15, message="the tray menu")


def choose_auto_start(program, display):
    menu = open_menu(program, display)
    x, y, w, h = x11.geometry(menu, display)
    x11.click(menu, w // 2, 12, display=display)
    wait_until(lambda: program.menu_window() is None, 10, message="the menu to close")


def test_first_start_turns_auto_start_on(lumivane, exe_dir, http_server, display):
    start(lumivane, exe_dir, http_server, display)
    wait_until(lambda: exe_dir.read_conf().get("autoStart") == "1", 10, message='autoStart = "1"')
    assert run_value(lumivane.wine) == f'"{exe_dir.windows_path}\\{exe_dir.exe.name}"'
    assert run_value(lumivane.wine, RUN_KEY_MACHINE) is None, "for this user only"


def test_auto_start_off_by_hand_deletes_the_run_value_at_the_next_start(lumivane, exe_dir, http_server, display):
    lumivane.wine.reg_add(RUN_KEY_USER, app.RUN_VALUE, "REG_SZ", r'"C:\old\Lumivane.exe"')
    # As an earlier version wrote it: unquoted, for every user.
    lumivane.wine.reg_add(RUN_KEY_MACHINE, app.RUN_VALUE, "REG_SZ", f"{exe_dir.windows_path}\\{exe_dir.exe.name}")
    start(lumivane, exe_dir, http_server, display, conf={"autoStart": "0"})
    wait_until(lambda: run_value(lumivane.wine) is None, 10, message="the Run value to go")
    wait_until(lambda: run_value(lumivane.wine, RUN_KEY_MACHINE) is None, 10, message="the machine-wide value to go")
    assert exe_dir.read_conf()["autoStart"] == "0"


def test_menu_shows_and_toggles_auto_start(lumivane, exe_dir, http_server, display, tmp_path):
    program = start(lumivane, exe_dir, http_server, display)
    menu = open_menu(program, display)
    assert menu_is_checked(display, menu, tmp_path)
    x11.click(menu, x11.geometry(menu, display)[2] // 2, 12, display=display)

    wait_until(lambda: run_value(lumivane.wine) is None, 10, message="the Run value to go")
    assert exe_dir.read_conf()["autoStart"] == "0"
    menu = open_menu(program, display)
    assert not menu_is_checked(display, menu, tmp_path)
    x11.click(menu, x11.geometry(menu, display)[2] // 2, 12, display=display)

    wait_until(lambda: run_value(lumivane.wine) is not None, 10, message="the Run value to come back")
    assert exe_dir.read_conf()["autoStart"] == "1"
    assert menu_is_checked(display, open_menu(program, display), tmp_path)
    x11.key(program.menu_window(), "Escape", display=display)


def test_other_program_in_front_hides_panel_and_popup_not_the_tip(lumivane, exe_dir, http_server, display):
    program = start(lumivane, exe_dir, http_server, display)
    tray.click_icon(display)
    program.wait_shown(POPUP_SIZE)
    with tray.other_window(display) as other:
        program.turn_to_another_program(other)
        program.wait_shown(PANEL_SIZE, shown=False, timeout=HIDE_TIMEOUT)
        assert not program.shown(POPUP_SIZE)
        assert program.shown(TIP_SIZE)


def test_popup_shows_with_the_panel_until_closed_for_good(lumivane, exe_dir, http_server, display, tmp_path):
    program = start(lumivane, exe_dir, http_server, display)
    tray.click_icon(display)
    program.wait_shown(POPUP_SIZE)
    w, h = display.screen_size()
    popup = program.popup()
    assert popup.rect == (w - 295, h - 73, 245, 33)
    assert program.shown(PANEL_SIZE)

    # The close button writes "mshow" = "1" and hides the popup.
    bx, by, bw, _ = popup.children[CLOSE_BUTTON]
    click_at(display, bx + bw // 2, popup.rect[1] + POPUP_SIZE[1] // 2)
    wait_until(lambda: exe_dir.read_conf().get("mshow") == "1", 10, message='mshow = "1"')
    program.wait_shown(POPUP_SIZE, shown=False)

    lumivane.stop()
    start(lumivane, exe_dir, http_server, display, keep_conf=True)
    tray.click_icon(display)
    program.wait_shown(PANEL_SIZE)
    time.sleep(2)
    assert not program.shown(POPUP_SIZE)




@pytest.mark.parametrize("keys", ["Escape", "Return", "alt+F4"])
def test_ok_cancel_and_close_on_the_popup_only_hide_it(lumivane, exe_dir, http_server, display, keys):
    program = start(lumivane, exe_dir, http_server, display)
    tray.click_icon(display)
    program.wait_shown(POPUP_SIZE)
    popup = program.popup()
    # Wine moves the X window after Windows reports the new place.
    popup_window = wait_until(lambda: next((w for w in lumivane.last.windows(visible=True)
                                            if x11.geometry(w, display) == popup.rect), None),
                              10, message="the popup's X window at its place")
    x11.key(popup_window, keys, display=display)
    program.wait_shown(POPUP_SIZE, shown=False)
    assert lumivane.running()
    assert "mshow" not in exe_dir.read_conf()
    tray.click_icon(display)
    program.wait_shown(POPUP_SIZE)
    assert program.shown(PANEL_SIZE)


def test_about_box_from_the_system_menu(lumivane, exe_dir, http_server, display):
    start(lumivane, exe_dir, http_server, display)
    # The start needs no common controls; the box's button takes the themed
    # ones, loaded for it.
    assert not lumivane.last.common_controls_loaded()
    WM_SYSCOMMAND, IDM_ABOUTBOX = 0x112, 0x10
    # The box is modal: the sender waits for it no longer than its time-out.
    sender = threading.Thread(target=tray.send, args=(lumivane.wine, exe_dir.exe.name, WM_SYSCOMMAND, IDM_ABOUTBOX))
    sender.start()
    box = wait_until(lambda: window_texts.message_boxes(lumivane.wine, exe_dir.exe.name, "关于 Lumivane"),
                     15, message="the About box")[0]
    # The texts share the id of static texts, so only one of them is listed.
    texts = {c.text for c in box.children.values()}
    assert "确定" in texts and any("Lumivane" in t for t in texts), texts
    assert lumivane.last.common_controls_loaded()
    ok = box.children[window_texts.IDOK]
    click_at(display, *ok.centre)
    wait_until(lambda: not window_texts.message_boxes(lumivane.wine, exe_dir.exe.name, "关于 Lumivane"),
               15, message="the About box to close")
    sender.join(30)
    assert lumivane.running()


def test_exit_puts_the_base_ramp_back_and_removes_the_icon(
        lumivane, exe_dir, http_server, display, identity_ramp, tmp_path):
    program = start(lumivane, exe_dir, http_server, display)
    wait_until(lambda: gamma.read_ramp(display) != gamma.IDENTITY, 10, message="a level on the display")
    menu = open_menu(program, display)
    x, y, w, h = x11.geometry(menu, display)
    x11.click(menu, w // 2, h - 12, display=display)   # "退出", the last item
    assert lumivane.wait(timeout=20) == 0
    assert [gamma.high_bytes(c) for c in gamma.read_ramp(display)] == \
        [gamma.high_bytes(c) for c in gamma.IDENTITY]
    wait_until(lambda: tray.icon_count(display, tmp_path) == 0, 10, message="the icon to go")


def test_second_start_ends_with_0_and_leaves_one_icon(lumivane, exe_dir, http_server, display, tmp_path):
    start(lumivane, exe_dir, http_server, display)
    first = lumivane.last
    assert lumivane.start().wait(timeout=30) == 0
    assert first.running()
    time.sleep(1)
    assert tray.icon_count(display, tmp_path) == 1


def test_shell_restart_keeps_one_working_icon(lumivane, exe_dir, http_server, display, tmp_path):
    program = start(lumivane, exe_dir, http_server, display)
    assert tray.send(lumivane.wine, exe_dir.exe.name, "TaskbarCreated") >= 1
    time.sleep(1)
    assert tray.icon_count(display, tmp_path) == 1
    with tray.other_window(display) as other:
        program.turn_to_another_program(other)
        program.wait_shown(PANEL_SIZE, shown=False, timeout=HIDE_TIMEOUT)
    tray.click_icon(display)
    program.wait_shown(PANEL_SIZE)


def test_end_of_session_puts_the_base_ramp_back_and_ends_in_order(
        lumivane, exe_dir, http_server, display, identity_ramp, tmp_path):
    start(lumivane, exe_dir, http_server, display)
    wait_until(lambda: gamma.read_ramp(display) != gamma.IDENTITY, 10, message="a level on the display")
    WM_ENDSESSION = 0x16
    tray.send(lumivane.wine, exe_dir.exe.name, WM_ENDSESSION, 1)
    assert lumivane.wait(timeout=20) == 0
    assert [gamma.high_bytes(c) for c in gamma.read_ramp(display)] == \
        [gamma.high_bytes(c) for c in gamma.IDENTITY]
    wait_until(lambda: tray.icon_count(display, tmp_path) == 0, 10, message="the icon to go")


def test_screenshots_of_the_tray_with_the_popup_and_the_menu(
        lumivane, exe_dir, http_server, display, tmp_path):
    """docs/tray-popup.png and docs/tray-menu.png, shown in the README: the
    icon docked in a tray along the bottom edge, as on Windows."""
    with tray.DockedTray(display) as docked:
        program = start(lumivane, exe_dir, http_server, display, wait_for_tray=False)
        icon = docked.icon_point()
        w, h = display.screen_size()
        click_at(display, *icon)
        program.wait_shown(POPUP_SIZE)
        time.sleep(0.5)
        panel = program.window(PANEL_SIZE)
        box = (panel.rect[0] - 100, panel.rect[1] - 30, w, h)
        with Image.open(x11.screenshot(display, tmp_path / "popup.png")) as screen:
            part = screen.convert("RGB").crop(box)
        # The popup's light blue and the panel's dark blue are on show.
        colours = {c for _, c in part.getcolors(1 << 20)}
        assert (115, 179, 227) in colours
        part.save(screenshot("tray-popup.png"))

        click_at(display, *icon, button=3)
        menu = wait_until(program.menu_window, 15, message="the tray menu")
        assert menu_is_checked(display, menu, tmp_path)
        with Image.open(x11.screenshot(display, tmp_path / "menu.png")) as screen:
            screen.convert("RGB").crop(box).save(screenshot("tray-menu.png"))
        x11.key(menu, "Escape", display=display)
