"""A stand-in for the web browser: the launch recorder (tests/tools) copied
beside the program as IEXPLORE.EXE. The program starts its browser by that
name, and a program of that name in the starting program's own folder is
found before the one the prefix ships in C:\\windows\\system32, so the
recorder is what runs. Each start appends one line to launches.txt beside it."""
import shutil
from dataclasses import dataclass

from .paths import require, tool_exe

BROWSER_NAME = "IEXPLORE.EXE"
SW_SHOWMAXIMIZED = 3


@dataclass
class Launch:
    show: int     # the show command it was started with, -1 when none was given
    args: list    # its arguments as the program split them


class BrowserRecorder:
    def __init__(self, exe_dir):
        self.path = exe_dir.path / BROWSER_NAME
        self.log = exe_dir.path / "launches.txt"
        shutil.copy2(require(tool_exe("launch_recorder"), "launch_recorder.exe"), self.path)

    def launches(self):
        """What the browser was asked to do so far, oldest first."""
        if not self.log.exists():
            return []
        found = []
        for line in self.log.read_bytes().decode("utf-8").splitlines():
            show, count, *args = line.split("\t")
            assert show.startswith("show=") and int(count) == len(args), line
            found.append(Launch(int(show[len("show="):]), args))
        return found
