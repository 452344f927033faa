"""The application shell seen from outside: one copy at a time, and a
program that draws on the screen."""
import time

import pytest
from PIL import Image

from lumitest import app, lumivane_exe, wait_until, x11

pytestmark = pytest.mark.skipif(
    not lumivane_exe().exists(),
    reason=f"Lumivane.exe is not built yet ({lumivane_exe()} is missing; run scripts/build)")


def observable_state(lumivane, display, http_server):
    """What a user or a server could notice: the visible top-level windows
    with their places (the tray's included), the requests received so far,
    conf.ini's bytes and the profile's values."""
    conf = lumivane.exe_dir.conf_ini
    return (x11.top_level_windows(display),
            len(http_server.requests),
            conf.read_bytes() if conf.exists() else None,
            lumivane.wine.reg_values(app.PROFILE_KEY))


def settled_state(lumivane, display, http_server, quiet=3.0, timeout=60):
    """observable_state once it has stayed the same for quiet seconds (longer
    than any of the program's timer periods)."""
    last, since = None, 0.0

    def steady():
        nonlocal last, since
        now = observable_state(lumivane, display, http_server)
        if now != last:
            last, since = now, time.monotonic()
            return None
        return (now,) if time.monotonic() - since >= quiet else None

    return wait_until(steady, timeout, interval=0.5, message="the program to settle")[0]


def test_second_copy_ends_at_once_with_0_and_changes_nothing(
        lumivane, exe_dir, http_server, display, wine):
    exe_dir.write_conf(app.server_conf(http_server.url))
    first = lumivane.start()
    first.wait_for_window(timeout=30)
    before = settled_state(lumivane, display, http_server)

    second = lumivane.start()
    assert second.wait(timeout=30) == 0
    assert first.running()
    copies = [pid for pid, command in wine.processes().items()
              if command.lower().endswith(exe_dir.exe.name.lower())]
    assert copies == [first.pid]
    assert observable_state(lumivane, display, http_server) == before


def _visible_part(box, size):
    x, y, w, h = box
    left, top = max(x, 0), max(y, 0)
    right, bottom = min(x + w, size[0]), min(y + h, size[1])
    return (left, top, right, bottom) if right > left and bottom > top else None


def test_screenshot_shows_the_program_window(lumivane, exe_dir, http_server, display, tmp_path):
    exe_dir.write_conf(app.server_conf(http_server.url))
    process = lumivane.start()
    process.wait_for_window(timeout=30)
    shot = tmp_path / "lumivane.png"
    screen = display.screen_size()

    def drawn_window():
        """A visible window of the program whose pixels are not all one colour."""
        x11.screenshot(display, shot)
        with Image.open(shot) as image:
            assert image.format == "PNG"
            assert image.size == screen
            for wid in process.windows(visible=True):
                part = _visible_part(x11.geometry(wid), screen)
                if part and image.crop(part).getcolors(1) is None:
                    return wid
        return None

    wait_until(drawn_window, timeout=30, interval=1, message="a drawn window in the screenshot")
    with Image.open(shot) as image:
        assert image.getcolors(1) is None
    print(f"screenshot: {shot}")
