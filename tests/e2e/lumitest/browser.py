"""Stand-ins for programs the program starts: the launch recorder
(tests/tools) copied under a name of the test's choosing. Each start appends
one line to launches.txt beside the copy.

The program starts its browser ("IEXPLORE") by the full path the machine's
App Paths entry names; `registered_browser` points that entry at a recorder
for the time of a test. A recorder may also be planted where a browser must
never be taken from (beside the exe, in the current folder) or stand in for
any other program (a payload, a planted exe)."""
import shutil
from contextlib import contextmanager
from dataclasses import dataclass
from pathlib import Path

from .paths import require, tool_exe

BROWSER_NAME = "IEXPLORE.EXE"
BROWSER_APP_PATH = r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\IEXPLORE.EXE"
SW_SHOWMAXIMIZED = 3


@dataclass
class Launch:
    show: int     # the show command it was started with, -1 when none was given
    args: list    # its arguments as the program split them


class BrowserRecorder:
    """The recorder copied into folder (made if needed) as name."""

    def __init__(self, folder, name=BROWSER_NAME):
        folder = Path(folder)
        folder.mkdir(parents=True, exist_ok=True)
        self.path = folder / name
        self.log = folder / "launches.txt"
        shutil.copy2(require(tool_exe("launch_recorder"), "launch_recorder.exe"), self.path)

    def launches(self):
        """What the recorder was asked to do so far, oldest first."""
        if not self.log.exists():
            return []
        found = []
        for line in self.log.read_bytes().decode("utf-8").splitlines():
            show, count, *args = line.split("\t")
            assert show.startswith("show=") and int(count) == len(args), line
            found.append(Launch(int(show[len("show="):]), args))
        return found


@contextmanager
def registered_browser(wine, folder):
    """A recorder in folder as the machine's "IEXPLORE" until the block ends;
    the entry it had before comes back afterwards."""
    recorder = BrowserRecorder(folder)
    previous = wine.reg_query(BROWSER_APP_PATH)
    wine.reg_add(BROWSER_APP_PATH, None, "REG_SZ", wine.windows_path(recorder.path))
    try:
        yield recorder
    finally:
        if previous is None:
            wine.reg_delete(BROWSER_APP_PATH)
        else:
            wine.reg_add(BROWSER_APP_PATH, None, "REG_SZ", previous)
