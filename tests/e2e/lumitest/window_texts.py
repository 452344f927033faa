"""The texts of the program's windows as another Windows program reads them:
window_text_probe lists each top-level window's class and caption and each
child control's class and text, by id, with places as GetWindowRect gives
them. Finds what no size tells apart, such as a message box by its caption."""
import re
from dataclasses import dataclass, field
from urllib.parse import unquote

from .paths import require, tool_exe

_FIELD = re.compile(r"(\w+)=(\S*)")
DIALOG_CLASS = "#32770"
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7
MESSAGE_TEXT_ID = 0xFFFF  # the static control that holds a message box's text


def _rect(text):
    left, top, right, bottom = (int(v) for v in text.split(","))
    return (left, top, right - left, bottom - top)


@dataclass
class Control:
    rect: tuple           # (x, y, width, height) on the screen
    visible: bool
    cls: str
    text: str

    @property
    def centre(self):
        x, y, w, h = self.rect
        return x + w // 2, y + h // 2


@dataclass
class TextWindow(Control):
    hwnd: int = 0
    children: dict = field(default_factory=dict)   # {control id: Control}


def snapshot(wine, exe_name):
    """The top-level windows of every process running exe_name, in z-order."""
    probe = require(tool_exe("window_text_probe"), "window_text_probe.exe")
    result = wine.run([probe, exe_name], timeout=60)
    if result.returncode != 0:
        raise RuntimeError(f"window_text_probe failed ({result.returncode}): {result.stderr}")
    windows, by_hwnd = [], {}
    for line in result.stdout.splitlines():
        kind, _, rest = line.partition(" ")
        values = dict(_FIELD.findall(rest))
        if kind not in ("window", "child"):
            continue
        place = (_rect(values["rect"]), values["visible"] == "1",
                 unquote(values["class"]), unquote(values["text"]))
        if kind == "window":
            window = TextWindow(*place, hwnd=int(values["hwnd"], 16))
            windows.append(window)
            by_hwnd[window.hwnd] = window
        else:
            parent = by_hwnd.get(int(values["parent"], 16))
            if parent:
                parent.children[int(values["id"])] = Control(*place)
    return windows


def message_boxes(wine, exe_name, caption):
    """The shown dialog windows of exe_name with that caption."""
    return [w for w in snapshot(wine, exe_name)
            if w.cls == DIALOG_CLASS and w.text == caption and w.visible]
