"""Wine's stand-in notification area ("Wine System Tray", drawn when no tray
manager runs): clicking the program's icon, counting icons, and the popup
menu that a right click opens."""
import subprocess

from PIL import Image

from . import x11
from .poll import wait_until
from .paths import tool_exe, require

ICON_SLOT = 20     # the icons sit side by side, one per 20 pixels
FIRST_ICON = (10, 10)


def tray(display, timeout=20):
    return wait_until(lambda: x11.tray_window(display), timeout, message="the tray window")


def click_icon(display, button=1):
    """Clicks the first icon (the program's, when it is the only one)."""
    x11.click(tray(display), *FIRST_ICON, button=button, display=display)


def icon_count(display, tmp_path):
    """How many icons the tray shows: slots with anything but the tray's
    background colour; 0 when the tray is not on show."""
    wid = x11.tray_window(display)
    if wid is None:
        return 0
    x, y, w, h = x11.geometry(wid, display)
    with Image.open(x11.screenshot(display, tmp_path / "tray.png")) as screen:
        strip = screen.convert("RGB").crop((x, y, x + w, y + h))
    background = strip.getpixel((w - 1, h // 2))
    slots = 0
    for slot in range(w // ICON_SLOT):
        part = strip.crop((slot * ICON_SLOT, 0, (slot + 1) * ICON_SLOT, h))
        if any(colour != background for _, colour in part.getcolors(ICON_SLOT * h)):
            slots += 1
    return slots


def send(wine, exe_name, message, wparam=None, lparam=None):
    """Sends every top-level window of exe_name a message (a registered
    message's name or a number), as the shell or the session would."""
    probe = require(tool_exe("message_probe"), "message_probe.exe")
    args = [probe, exe_name, str(message)] + ([] if wparam is None else [str(wparam)])
    args += [] if lparam is None else [str(lparam)]
    result = wine.run(args, timeout=60)
    assert result.returncode == 0, result.stderr
    return int(result.stdout.split()[-1])


def other_window(display):
    """An X window of another program (xmessage) that takes the focus, so
    that Wine sees a foreground window that is none of the program's. Use as
    a context manager."""
    return _OtherWindow(display)


class _OtherWindow:
    def __init__(self, display):
        self.display = display
        self.process = subprocess.Popen(
            ["xmessage", "-geometry", "+40+300", "another program"],
            env={"DISPLAY": x11._name(display)}, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wid = wait_until(lambda: (x11.search(name="^xmessage$", visible=True, display=display)
                                       or [None])[0], 20, message="the xmessage window")

    def focus(self):
        x11.focus(self.wid, self.display)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(10)


class DockedTray:
    """A real XEmbed tray (trayer) along the bottom edge at the right, as a
    Windows taskbar's notification area: the program's icon docks there
    instead of in Wine's tray window. Use as a context manager, started
    before the program."""

    def __init__(self, display):
        self.display = display
        self.process = subprocess.Popen(
            ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
             "--height", "24", "--SetDockType", "true", "--transparent", "false", "--tint", "0x203040"],
            env={"DISPLAY": x11._name(display)}, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: x11.search(name="^panel$", cls="^trayer$", visible=True, display=display),
                   20, message="trayer's panel")

    def icon_point(self):
        """The screen point of the first docked icon, once one has docked."""
        def docked():
            for wid in x11.search(name="^panel$", cls="^trayer$", visible=True, display=self.display):
                x, y, w, h = x11.geometry(wid, self.display)
                if w >= 16:
                    return (x + 11, y + h // 2)
            return None
        return wait_until(docked, 20, message="an icon in trayer")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(10)
