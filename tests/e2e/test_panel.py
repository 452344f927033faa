"""The control panel and the level tip of the real program, driven with the
mouse, the keyboard and the wheel as a user would, and observed from outside:
window places (window_probe, xwininfo), the X gamma ramp and the profile."""
import math
import subprocess
import time

import pytest
from PIL import Image

from lumitest import app, gamma, wait_until, windows, x11
from lumitest.paths import screenshot

PANEL_SIZE = (355, 109)
TIP_SIZE = (420, 279)
SLIDER = 1007
# The slider's geometry: 160 pixels wide, a 30-pixel thumb, margins 2 and 2;
# the knob runs from -135 to 135 degrees.
SLIDER_MARGIN, THUMB_WIDTH, SLIDER_WIDTH = 2, 30, 160
TRACK = SLIDER_WIDTH - 2 * SLIDER_MARGIN - THUMB_WIDTH
shown_level = gamma.shown_level


def level_of_angle(angle):
    return math.floor((angle + 135) / 270 * 100)


def thumb_x(angle):
    """The thumb centre's x inside the slider for a knob angle."""
    return SLIDER_MARGIN + math.trunc((angle + 135) / 270 * TRACK) + THUMB_WIDTH // 2


def saved_level(wine):
    data = wine.reg_query(app.PROFILE_KEY, "Pos")
    return None if data is None else int(data, 16)


class Panel:
    """The started program's panel and tip, found by their sizes."""

    def __init__(self, wine, exe_name):
        self.wine, self.exe_name = wine, exe_name
        found = wait_until(self._find, timeout=30, message="the panel and the tip")
        self.panel, self.tip = found

    def _find(self):
        snap = windows.snapshot(self.wine, self.exe_name)
        panels = snap.by_size(*PANEL_SIZE, visible=True)
        tips = snap.by_size(*TIP_SIZE)
        return (panels[0], tips[0]) if panels and tips else None

    def x_window(self, process):
        """The panel's X window."""
        return next(w for w in process.windows(visible=True) if x11.geometry(w) == self.panel.rect)

    def slider_point(self, x_in_slider):
        sx, sy, _, sh = self.panel.children[SLIDER]
        return sx + x_in_slider, sy + sh // 2


def move(display, x, y, *actions):
    x11.pointer(x, y, *actions, display=display)


def start(lumivane, exe_dir, http_server, pos=None):
    exe_dir.write_conf(app.server_conf(http_server.url))
    if pos is not None:
        lumivane.wine.reg_add(app.PROFILE_KEY, "Pos", "REG_DWORD", pos)
    lumivane.start()
    return Panel(lumivane.wine, exe_dir.exe.name)


def wait_level(display, level, timeout=15):
    return wait_until(lambda: shown_level(display) == level, timeout,
                      message=f"level {level} on the display (shown: {shown_level(display)})")


def test_panel_and_tip_sit_at_the_bottom_right(lumivane, exe_dir, http_server, display, identity_ramp):
    panel = start(lumivane, exe_dir, http_server)
    w, h = display.screen_size()
    assert panel.panel.rect == (w - 355, h - 169, 355, 109)
    assert panel.tip.rect == (w - 420, h - 429, 420, 279)
    assert panel.tip.visible, "the tip window is always shown, drawn transparent"
    # The tip is layered and both float above other windows.
    WS_EX_TOPMOST, WS_EX_LAYERED = 0x8, 0x80000
    assert panel.panel.exstyle & WS_EX_TOPMOST
    assert panel.tip.exstyle & (WS_EX_TOPMOST | WS_EX_LAYERED) == WS_EX_TOPMOST | WS_EX_LAYERED
    # The panel comes before the host, as a tool window (no taskbar button
    # while it has no owner), and then belongs to the host like the tip.
    WS_EX_TOOLWINDOW, IDC_POPUP_CLOSE = 0x80, 1002
    host = windows.snapshot(lumivane.wine, exe_dir.exe.name).with_child(IDC_POPUP_CLOSE)
    assert panel.panel.exstyle & WS_EX_TOOLWINDOW
    assert panel.panel.owner == host.hwnd and panel.tip.owner == host.hwnd


@pytest.mark.parametrize("pos, fades_to", [(None, 40), (0, 40), (-5, 40), (70, 70)])
def test_saved_level_fades_in(lumivane, exe_dir, http_server, display, identity_ramp, pos, fades_to):
    start(lumivane, exe_dir, http_server, pos=None if pos is None else pos & 0xFFFFFFFF)
    seen = []
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        level = shown_level(display)
        if level is not None and (not seen or seen[-1] != level):
            seen.append(level)
        if level == fades_to and len(seen) > 1:
            break
        time.sleep(0.05)
    assert seen and seen[-1] == fades_to, seen
    # A climb through intermediate levels, never down, not a jump.
    assert seen == sorted(seen) and len(set(seen) - {0}) >= 5, seen
    assert saved_level(lumivane.wine) == fades_to


def test_channel_end_key_and_wheel(lumivane, exe_dir, http_server, display, identity_ramp):
    panel = start(lumivane, exe_dir, http_server, pos=40)
    wait_level(display, 40)
    time.sleep(0.5)  # the fade's last tick

    # A press at the left end of the channel: level 0, the base ramp, saved.
    move(display, *panel.slider_point(3), "click", "1")
    wait_level(display, 0)
    wait_until(lambda: saved_level(lumivane.wine) == 0, 10, message="Pos = 0")

    # End: level 100, saved.
    x11.key(panel.x_window(lumivane.last), "End")
    wait_level(display, 100)
    wait_until(lambda: saved_level(lumivane.wine) == 100, 10, message="Pos = 100")

    # Two wheel steps down over the panel: 96 shown and applied, not saved.
    x, y = panel.slider_point(80)
    move(display, x, y, "click", "5")
    move(display, x, y, "click", "5")
    wait_level(display, 96)
    time.sleep(1)
    assert saved_level(lumivane.wine) == 100

    # Level 0 saved counts as none at the next start: 40 fades in and is kept.
    lumivane.stop()
    gamma.reset_identity(display)
    lumivane.wine.reg_add(app.PROFILE_KEY, "Pos", "REG_DWORD", 0)
    lumivane.start()
    assert saved_level(lumivane.wine) in (0, 40)
    wait_level(display, 40)
    time.sleep(1)
    assert shown_level(display) == 40, "the fade ends at 40"
    assert saved_level(lumivane.wine) == 40


def test_dragging_the_thumb_moves_the_ramp_and_release_saves(
        lumivane, exe_dir, http_server, display, identity_ramp):
    panel = start(lumivane, exe_dir, http_server, pos=40)
    wait_level(display, 40)
    time.sleep(0.5)
    x = thumb_x(-27)
    move(display, *panel.slider_point(x), "mousedown", "1")
    seen = [40]
    for step in range(1, 9):
        # Eight pixels are about 17 degrees: every move shows a new level.
        move(display, *panel.slider_point(x + 8 * step))
        seen.append(wait_until(lambda: (shown_level(display) or 0) > seen[-1] and shown_level(display),
                               10, message=f"a level above {seen[-1]}"))
    assert len(seen) == 9, seen
    assert saved_level(lumivane.wine) == 40, "nothing is saved during the drag"
    move(display, *panel.slider_point(x + 64), "mouseup", "1")
    wait_until(lambda: saved_level(lumivane.wine) == seen[-1], 10,
               message=f"Pos = {seen[-1]} after the release")
    assert shown_level(display) == seen[-1]


def test_screenshot_of_the_panel_and_the_tip(lumivane, exe_dir, http_server, display, identity_ramp, tmp_path):
    """docs/panel.png, shown in the README: the panel with the tip after a
    change, with a compositor running so that the tip's translucency shows."""
    compositor = subprocess.Popen(["xcompmgr"], env={"DISPLAY": display.name},
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        panel = start(lumivane, exe_dir, http_server, pos=60)
        wait_level(display, 60)
        time.sleep(0.5)
        move(display, *panel.slider_point(thumb_x(27)), "click", "1")  # level 60 again: the tip shows
        time.sleep(0.3)
        shot = x11.screenshot(display, tmp_path / "screen.png")
    finally:
        compositor.terminate()
        compositor.wait(10)
    tx, ty, tw, th = panel.tip.rect
    px, py, pw, ph = panel.panel.rect
    with Image.open(shot) as image:
        image = image.convert("RGB")
        background = image.getpixel((0, 0))
        # The dial: orange above its wave, green below; the tip's empty
        # corner lets the screen behind it through.
        r, g, b = image.getpixel((tx + 240, ty + 145))
        assert r > 200 and g > 100 and b < 120, (r, g, b)
        r, g, b = image.getpixel((tx + 240, ty + 255))
        assert g > r and g > b, (r, g, b)
        assert image.getpixel((tx + 20, ty + 150)) == background
        out = screenshot("panel.png")
        image.crop((tx + 60, ty, px + pw, py + ph + 10)).save(out)
    print(f"screenshot: {out}")
