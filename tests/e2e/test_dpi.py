"""The panel and the tip at the scalings users have (Wine's LogPixels at 96,
120, 144 and 192 DPI): every window of ours laid out at 96 DPI and scaled
by the display's DPI, observed from outside (window_probe, the X gamma
ramp, screenshots); and a DPI change sent to the running panel."""
import subprocess
import threading
import time

import pytest
from PIL import Image

from lumitest import app, gamma, tray, wait_until, window_texts, windows, x11
from lumitest.paths import require, screenshot, tool_exe
from test_panel import PANEL_SIZE, SLIDER, TIP_SIZE, move, wait_level

DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
WM_DPICHANGED = 0x02E0
HOME, ARTICLES = 1005, 1004
CLOSE_BUTTON, WARNING_TEXT = 1002, 1003
POPUP_SIZE = (245, 33)
POPUP_FROM_EDGES = (50, 40)       # from the screen's right and bottom edges
HOST_OFFSET = (60, 95)            # the host's corner from the panel's after a move
POPUP_CONTROLS = {CLOSE_BUTTON: (205, 0, 37, 39), WARNING_TEXT: (12, 11, 173, 14)}
# At 96 DPI, in pixels from the panel's top-left corner.
CONTROLS = {HOME: (23, 26, 59, 72), ARTICLES: (273, 26, 75, 72), SLIDER: (101, 39, 160, 36)}
PANEL_FROM_BOTTOM, TIP_FROM_BOTTOM = 60, 150
DIAL = (170, 130, 140, 140)       # the dial's box in the tip
# The screenshots shown in the README: docs/panel-<percent>.png.
SCREENSHOT_PERCENT = {144: 150, 192: 200}


def scaled(value, dpi):
    """value x dpi / 96, rounded half away from zero."""
    product = value * dpi
    rounded = (abs(product) + 48) // 96
    return rounded if product >= 0 else -rounded


def scaled_box(box, dpi):
    x, y, w, h = box
    left, top = scaled(x, dpi), scaled(y, dpi)
    return (left, top, scaled(x + w, dpi) - left, scaled(y + h, dpi) - top)


def scaled_size(size, dpi):
    return tuple(scaled(v, dpi) for v in size)


@pytest.fixture
def log_pixels(wine):
    """Sets the prefix's DPI for the processes started afterwards; the one
    it had comes back after the test."""
    before = wine.reg_query(DESKTOP_KEY, "LogPixels")

    def set_dpi(dpi):
        wine.reg_add(DESKTOP_KEY, "LogPixels", "REG_DWORD", dpi)
    yield set_dpi
    if before is None:
        wine.reg_delete(DESKTOP_KEY, "LogPixels")
    else:
        wine.reg_add(DESKTOP_KEY, "LogPixels", "REG_DWORD", int(before, 16))


def find_panel(wine, exe_name, dpi):
    def found():
        snap = windows.snapshot(wine, exe_name)
        panels = snap.by_size(*scaled_size(PANEL_SIZE, dpi), visible=True)
        tips = snap.by_size(*scaled_size(TIP_SIZE, dpi))
        return (panels[0], tips[0]) if panels and tips else None
    return wait_until(found, timeout=30, message=f"the panel and the tip at {dpi} DPI")


def start(lumivane, exe_dir, http_server, pos=40):
    exe_dir.write_conf(app.server_conf(http_server.url))
    lumivane.wine.reg_add(app.PROFILE_KEY, "Pos", "REG_DWORD", pos)
    lumivane.start()


def assert_laid_out(panel, tip, dpi):
    """The controls at their scaled places inside the panel, the tip at its
    scaled offset from the panel."""
    px, py, pw, ph = panel.rect
    for control, box in CONTROLS.items():
        x, y, w, h = panel.children[control]
        want = scaled_box(box, dpi)
        assert (x - px, y - py, w, h) == want, (control, dpi)
        assert px <= x and x + w <= px + pw and py <= y and y + h <= py + ph, (control, "inside the panel")


def white_pixels(image, box):
    x0, y0, w, h = box
    return [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
            if min(image.getpixel((x, y))) >= 245]


def tip_text_inside_dial(display, tip, dpi, shot_path):
    """Every white pixel of the tip's lower part (where the icon of a level
    near 50 never comes) lies inside the dial; there are some."""
    x11.screenshot(display, shot_path)
    tx, ty, tw, th = tip.rect
    dx, dy, dw, dh = scaled_box(DIAL, dpi)
    with Image.open(shot_path) as image:
        image = image.convert("RGB")
        below = white_pixels(image, (tx, ty + dy, tw, th - dy))
        # The whole dial at its scaled size: orange above its wave, green
        # below, the screen behind the tip left of it.
        r, g, b = image.getpixel((tx + scaled(240, dpi), ty + scaled(145, dpi)))
        assert r > 200 and g > 100 and b < 120, (r, g, b)
        r, g, b = image.getpixel((tx + scaled(240, dpi), ty + scaled(255, dpi)))
        assert g > r and g > b, (r, g, b)
        assert image.getpixel((tx + scaled(20, dpi), ty + scaled(150, dpi))) == image.getpixel((0, ty + th - 1))
    assert len(below) > 50 * dpi // 96, "the texts are drawn"
    outside = [(x - tx, y - ty) for x, y in below
               if not (dx <= x - tx < dx + dw and dy <= y - ty < dy + dh)]
    assert not outside, outside[:10]
    return shot_path


@pytest.mark.parametrize("dpi", [96, 120, 144, 192])
def test_panel_and_tip_scale_with_the_dpi(lumivane, exe_dir, http_server, display, identity_ramp,
                                          log_pixels, tmp_path, dpi):
    log_pixels(dpi)
    compositor = subprocess.Popen(["xcompmgr"], env={"DISPLAY": display.name},
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        start(lumivane, exe_dir, http_server)
        panel, tip = find_panel(lumivane.wine, exe_dir.exe.name, dpi)
        w, h = display.screen_size()
        pw, ph = scaled_size(PANEL_SIZE, dpi)
        tw, th = scaled_size(TIP_SIZE, dpi)
        assert panel.rect == (w - pw, h - ph - scaled(PANEL_FROM_BOTTOM, dpi), pw, ph)
        assert tip.rect == (w - tw, h - th - scaled(TIP_FROM_BOTTOM, dpi), tw, th)
        assert_laid_out(panel, tip, dpi)
        wait_level(display, 40)
        time.sleep(0.5)

        # A press at the channel's right end: level 100.
        sx, sy, sw, sh = panel.children[SLIDER]
        move(display, sx + sw - 1, sy + sh // 2, "click", "1")
        wait_level(display, 100)
        # The middle: a level near 50, its icon above the dial, the texts in it.
        move(display, sx + sw // 2, sy + sh // 2, "click", "1")
        wait_until(lambda: 40 <= (gamma.shown_level(display) or 0) <= 60, 10, message="a level near 50")
        time.sleep(0.3)
        shot = tip_text_inside_dial(display, tip, dpi, tmp_path / "screen.png")
        if dpi in SCREENSHOT_PERCENT:
            tx, ty, _, _ = tip.rect
            px, py, pw, ph = panel.rect
            out = screenshot(f"panel-{SCREENSHOT_PERCENT[dpi]}.png")
            with Image.open(shot) as image:
                image.convert("RGB").crop((tx + scaled(60, dpi), max(ty, 0), px + pw, py + ph + scaled(10, dpi))).save(out)
            print(f"screenshot: {out}")
    finally:
        compositor.terminate()
        compositor.wait(10)


def test_a_dpi_change_lays_the_panel_out_again(lumivane, exe_dir, http_server, display, identity_ramp,
                                               log_pixels, tmp_path):
    log_pixels(96)
    start(lumivane, exe_dir, http_server)
    panel, tip = find_panel(lumivane.wine, exe_dir.exe.name, 96)
    wait_level(display, 40)
    dpi = 144
    probe = require(tool_exe("message_probe"), "message_probe.exe")
    result = lumivane.wine.run([probe, exe_dir.exe.name, str(WM_DPICHANGED), str(dpi | dpi << 16)], timeout=60)
    assert result.returncode == 0, result.stderr
    moved, moved_tip = find_panel(lumivane.wine, exe_dir.exe.name, dpi)
    # Without a suggested place the panel keeps its corner as far as it still
    # fits on the screen (from the bottom-right corner it grows to the left
    # and up); the tip follows.
    w, h = display.screen_size()
    pw, ph = scaled_size(PANEL_SIZE, dpi)
    assert moved.rect == (min(panel.rect[0], w - pw), min(panel.rect[1], h - ph), pw, ph)
    assert_laid_out(moved, moved_tip, dpi)
    # The tip beside the panel as at a start at that DPI: right edges
    # together, bottoms as far apart as their distances from the screen's.
    px, py, pw, ph = moved.rect
    tw, th = scaled_size(TIP_SIZE, dpi)
    assert moved_tip.rect == (px + pw - tw, py + ph + scaled(PANEL_FROM_BOTTOM, dpi) - scaled(TIP_FROM_BOTTOM, dpi) - th,
                              tw, th)
    # Painted anew at the new size: the skin's blue right of the slider and
    # the articles button's white ring.
    time.sleep(0.5)
    px, py, _, _ = moved.rect
    ax, ay, aw, ah = moved.children[ARTICLES]
    with Image.open(x11.screenshot(display, tmp_path / "changed.png")) as image:
        image = image.convert("RGB")
        assert image.getpixel((px + scaled(266, dpi), py + scaled(50, dpi))) == (26, 76, 113)
        ring = [image.getpixel((ax + x, ay + ah // 2)) for x in range(aw // 2)]
        assert any(min(p) > 230 for p in ring), ring
    # The slider's hit test follows: its right end gives 100.
    sx, sy, sw, sh = moved.children[SLIDER]
    move(display, sx + sw - 1, sy + sh // 2, "click", "1")
    wait_level(display, 100)


@pytest.mark.parametrize("dpi", [96, 144])
def test_warning_popup_scales_with_the_dpi(lumivane, exe_dir, http_server, display, identity_ramp,
                                           log_pixels, tmp_path, dpi):
    log_pixels(dpi)
    start(lumivane, exe_dir, http_server)
    find_panel(lumivane.wine, exe_dir.exe.name, dpi)
    tray.click_icon(display)
    size = scaled_size(POPUP_SIZE, dpi)

    def shown_popup():
        popup = windows.snapshot(lumivane.wine, exe_dir.exe.name).with_child(CLOSE_BUTTON)
        return popup if popup and popup.visible and popup.size == size else None
    popup = wait_until(shown_popup, 15, message=f"the popup at {dpi} DPI")
    w, h = display.screen_size()
    right, bottom = (scaled(v, dpi) for v in POPUP_FROM_EDGES)
    assert popup.rect == (w - size[0] - right, h - size[1] - bottom, *size)
    for control, box in POPUP_CONTROLS.items():
        x, y, cw, ch = popup.children[control]
        assert (x - popup.rect[0], y - popup.rect[1], cw, ch) == scaled_box(box, dpi), control
    # The text is drawn in the popup's scaled font: white pixels reach far
    # enough down the text's box.
    with Image.open(x11.screenshot(display, tmp_path / "popup.png")) as image:
        image = image.convert("RGB")
        tx, ty, tw, th = popup.children[WARNING_TEXT]
        white = white_pixels(image, (tx, ty, tw, th))
    assert white, "the warning text is drawn"
    assert max(y for _, y in white) - min(y for _, y in white) >= scaled(9, dpi), "the font grows with the DPI"


def test_about_box_and_tray_menu_grow_with_the_dpi(lumivane, exe_dir, http_server, display, identity_ramp,
                                                   log_pixels):
    """The windows the system draws for us (the About box from its template,
    the tray menu) are sized by the DPI too: at 144 they are about half as
    large again as at 96."""
    WM_SYSCOMMAND, IDM_ABOUTBOX = 0x112, 0x10
    sizes = {}
    for dpi in (96, 144):
        log_pixels(dpi)
        start(lumivane, exe_dir, http_server)
        find_panel(lumivane.wine, exe_dir.exe.name, dpi)
        own = {scaled_size(PANEL_SIZE, dpi), scaled_size(TIP_SIZE, dpi), (0, 0)}

        def menu():
            shown = [w for w in windows.snapshot(lumivane.wine, exe_dir.exe.name).windows
                     if w.visible and w.size not in own]
            return shown[0] if shown else None
        tray.tray(display)
        tray.click_icon(display, button=3)
        sizes[dpi, "menu"] = wait_until(menu, 15, message="the tray menu").size
        x11.pointer(5, 5, "click", "1", display=display)  # elsewhere: the menu closes
        wait_until(lambda: menu() is None, 10, message="the menu to close")
        sender = threading.Thread(target=tray.send,
                                  args=(lumivane.wine, exe_dir.exe.name, WM_SYSCOMMAND, IDM_ABOUTBOX))
        sender.start()
        box = wait_until(lambda: window_texts.message_boxes(lumivane.wine, exe_dir.exe.name, "关于 Lumivane"),
                         15, message="the About box")[0]
        sizes[dpi, "about"] = box.rect[2:]
        x, y = box.children[window_texts.IDOK].centre
        x11.pointer(x, y, "click", "1", display=display)
        sender.join(30)
        lumivane.stop()
    for what in ("menu", "about"):
        (w96, h96), (w144, h144) = sizes[96, what], sizes[144, what]
        assert 1.3 * w96 <= w144 <= 1.7 * w96 and 1.3 * h96 <= h144 <= 1.7 * h96, (what, sizes)


@pytest.mark.parametrize("dpi", [96, 120])
def test_a_dragged_panel_takes_the_tip_and_the_host_along(lumivane, exe_dir, http_server, display, identity_ramp,
                                                          log_pixels, dpi):
    log_pixels(dpi)
    start(lumivane, exe_dir, http_server)
    panel, tip = find_panel(lumivane.wine, exe_dir.exe.name, dpi)
    px, py, pw, ph = panel.rect
    # A press on the bare body between the logo and the slider.
    x, y = px + scaled(90, dpi), py + scaled(55, dpi)
    move(display, x, y, "mousedown", "1")
    for step in range(1, 6):
        move(display, x - 40 * step, y - 30 * step)
    move(display, x - 200, y - 150, "mouseup", "1")

    def moved():
        snap = windows.snapshot(lumivane.wine, exe_dir.exe.name)
        panels = [w for w in snap.by_size(pw, ph, visible=True) if w.rect[:2] != (px, py)]
        return (panels[0], snap.by_size(*tip.size)[0], snap.with_child(CLOSE_BUTTON)) if panels else None
    new_panel, new_tip, host = wait_until(moved, 15, message="the panel dragged away")
    nx, ny = new_panel.rect[:2]
    tw, th = tip.size
    # Beside the panel as at the start, whatever the rounding at this DPI.
    assert new_tip.rect[:2] == (tip.rect[0] + nx - px, tip.rect[1] + ny - py)
    assert new_tip.rect[:2] == (nx + pw - tw, ny + ph + scaled(PANEL_FROM_BOTTOM, dpi) - scaled(TIP_FROM_BOTTOM, dpi) - th)
    assert host.rect[:2] == (nx + scaled(HOST_OFFSET[0], dpi), ny + scaled(HOST_OFFSET[1], dpi))
