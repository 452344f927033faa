"""The program's windows as another Windows program sees them: window_probe
lists the top-level windows of the processes running an exe, with their
child controls by id, as GetWindowRect reports them."""
import re
from dataclasses import dataclass, field

from .paths import require, tool_exe

_FIELD = re.compile(r"(\w+)=(\S+)")


def _rect(text):
    left, top, right, bottom = (int(v) for v in text.split(","))
    return (left, top, right - left, bottom - top)


@dataclass
class Window:
    hwnd: int
    rect: tuple           # (x, y, width, height)
    visible: bool
    exstyle: int
    owner: int = 0
    children: dict = field(default_factory=dict)   # {control id: (x, y, w, h)}

    @property
    def size(self):
        return self.rect[2:]


@dataclass
class Snapshot:
    windows: list
    foreground: int

    def by_size(self, width, height, visible=None):
        """The windows of that size (shown or hidden ones only, if asked)."""
        return [w for w in self.windows if w.size == (width, height)
                and (visible is None or w.visible == visible)]

    def with_child(self, control_id):
        """The window that has a child control with this id, or None."""
        return next((w for w in self.windows if control_id in w.children), None)


def snapshot(wine, exe_name):
    """The windows of every process running exe_name (e.g. "Lumivane.exe")."""
    probe = require(tool_exe("window_probe"), "window_probe.exe")
    result = wine.run([probe, exe_name], timeout=60)
    if result.returncode != 0:
        raise RuntimeError(f"window_probe failed ({result.returncode}): {result.stderr}")
    windows, by_hwnd, foreground = [], {}, 0
    for line in result.stdout.splitlines():
        kind, _, rest = line.partition(" ")
        values = dict(_FIELD.findall(rest))
        if kind == "window":
            window = Window(int(values["hwnd"], 16), _rect(values["rect"]),
                            values["visible"] == "1", int(values["exstyle"], 16), int(values["owner"], 16))
            windows.append(window)
            by_hwnd[window.hwnd] = window
        elif kind == "child":
            parent = by_hwnd.get(int(values["parent"], 16))
            if parent:
                parent.children[int(values["id"])] = _rect(values["rect"])
        elif kind == "foreground":
            foreground = int(values["hwnd"], 16)
    return Snapshot(windows, foreground)
