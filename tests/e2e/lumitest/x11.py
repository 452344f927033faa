"""Looking at and driving X windows with xdotool, xwininfo and ImageMagick.

Every function takes display= (a Display or ":N"); without it the display
that the test session runs on is used (set_default_display), else $DISPLAY.
Window ids are ints. A Wine process's windows carry WM_CLASS = its exe name
in lower case and _NET_WM_PID = its Unix pid.
"""
import os
import re
import subprocess
from pathlib import Path

_default_display = None
_CHILD_LINE = re.compile(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+"
                         r"\+(-?\d+)\+(-?\d+)\s*$", re.MULTILINE)


def set_default_display(display):
    global _default_display
    _default_display = _name(display)


def _name(display):
    display = getattr(display, "name", display)
    return display or _default_display or os.environ["DISPLAY"]


def _run(args, display, check=True):
    return subprocess.run(args, capture_output=True, text=True, timeout=30, check=check,
                          env={**os.environ, "DISPLAY": _name(display)})


def _xdotool_ids(args, display):
    result = _run(["xdotool", *args], display, check=False)
    if result.returncode not in (0, 1):  # 1: nothing found
        raise RuntimeError(f"xdotool {args} failed: {result.stderr.strip()}")
    return {int(w) for w in result.stdout.split()}


def search(name=None, cls=None, pid=None, visible=False, display=None):
    """Ids of the windows that meet every given condition, sorted. name and
    cls are regular expressions (xdotool's, case-insensitive) for WM_NAME and
    WM_CLASS; pid is the owner's Unix pid; visible keeps mapped windows only."""
    criteria = [(flag, value) for flag, value in
                (("--name", name), ("--class", cls), ("--pid", pid)) if value is not None]
    if not criteria:
        raise ValueError("search needs name, cls or pid")
    found = None
    for flag, value in criteria:
        args = ["search", *(["--onlyvisible"] if visible else []), flag, str(value)]
        ids = _xdotool_ids(args, display)
        found = ids if found is None else found & ids
    return sorted(found)


def _xwininfo(wid, display):
    return _run(["xwininfo", "-id", str(wid)], display).stdout


def _field(info, label):
    match = re.search(rf"^\s*{re.escape(label)}:\s*(.*)$", info, re.MULTILINE)
    if not match:
        raise RuntimeError(f"xwininfo printed no {label!r}")
    return match.group(1).strip()


def geometry(wid, display=None):
    """(x, y, width, height) on the screen, as GetWindowRect reports it."""
    info = _xwininfo(wid, display)
    return tuple(int(_field(info, label)) for label in
                 ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def is_viewable(wid, display=None):
    """Mapped and all its ancestors mapped; False for a window that is gone."""
    result = _run(["xwininfo", "-id", str(wid)], display, check=False)
    return result.returncode == 0 and _field(result.stdout, "Map State") == "IsViewable"


def window_name(wid, display=None):
    return _run(["xdotool", "getwindowname", str(wid)], display).stdout.rstrip("\n")


def top_level_windows(display=None, visible=True):
    """{id: (x, y, width, height)} of the root window's children (the
    visible ones only, by default)."""
    out = _run(["xwininfo", "-root", "-children"], display).stdout
    windows = {}
    # e.g.   0x400008 "Wine System Tray": ("explorer.exe" "explorer.exe")  160x20+1120+780  +1120+780
    for match in _CHILD_LINE.finditer(out):
        wid = int(match.group(1), 16)
        if visible and not is_viewable(wid, display):
            continue
        w, h = int(match.group(2)), int(match.group(3))
        x, y = int(match.group(4)), int(match.group(5))
        windows[wid] = (x, y, w, h)
    return windows


def click(wid, x, y, button=1, display=None):
    """Moves the pointer to (x, y) inside the window and clicks there."""
    _run(["xdotool", "mousemove", "--window", str(wid), str(x), str(y),
          "click", str(button)], display)


def pointer(x, y, *actions, display=None):
    """Moves the pointer to (x, y) on the screen, then real xdotool actions
    there ("click", "1"; "mousedown", "1"; ...)."""
    _run(["xdotool", "mousemove", str(x), str(y), *actions], display)


def focus(wid, display=None):
    """Gives the window the X input focus (Wine then makes it foreground)."""
    _run(["xdotool", "windowfocus", str(wid)], display)


def key(wid, keys, display=None):
    """Focuses the window, then types keys (an xdotool key name such as
    "Escape" or "alt+F4", or a list of them) as real key events."""
    if isinstance(keys, str):
        keys = [keys]
    focus(wid, display)
    _run(["xdotool", "key", "--delay", "50", *keys], display)


def screenshot(display, path):
    """Saves the whole screen to path (PNG by its suffix) and returns it."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    _run(["import", "-window", "root", str(path)], display)
    return path


def tray_window(display=None, visible=True):
    """Id of the window Wine draws the tray icons in when no tray manager
    runs (icons side by side from its left edge, the first at (10, 10)), or
    None. Wine hides it a moment after the last icon goes, so by default
    only a shown one counts: None then means no icon is on show."""
    ids = search(name="^Wine System Tray$", visible=visible, display=display)
    return ids[0] if ids else None
