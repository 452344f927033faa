"""The program under test: a folder of its own in the prefix holding a copy of
the exe (the settings file lives beside it), and handles on started copies."""
import shutil
import subprocess
from pathlib import Path

from . import x11
from .poll import wait_until
from .wine import ANSI_ENCODING

PROFILE_ROOT = r"HKCU\Software\应用程序向导生成的本地应用程序"
PROFILE_KEY = PROFILE_ROOT + r"\Lumivane\Config"
RUN_KEYS = (r"HKLM\Software\Microsoft\Windows\CurrentVersion\Run",
            r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run")
RUN_VALUE = "lumivane"


def server_conf(url):
    """conf.ini values that send every request of the program to url."""
    return {"statServer": url, "updateServer": url, "site": url}


def parse_ini_section(text, section):
    """{key: value} of one section of INI text, as the profile API reads it:
    section and keys matched without case, values stripped."""
    values, inside = {}, False
    for raw in text.splitlines():
        line = raw.strip()
        if line.startswith("["):
            inside = line[1:].split("]", 1)[0].strip().lower() == section.lower()
        elif inside and "=" in line and not line.startswith(";"):
            key, value = line.split("=", 1)
            values.setdefault(key.strip(), value.strip())
    return values


class ExeDir:
    """A fresh folder under drive_c with a copy of the exe; conf.ini is the
    program's settings file there, in the ANSI code page (936)."""

    def __init__(self, wine, folder, exe_source, exe_name="Lumivane.exe"):
        self.wine = wine
        self.path = Path(folder)
        self.path.mkdir(parents=True)
        self.exe = self.path / exe_name
        shutil.copy2(exe_source, self.exe)
        self.conf_ini = self.path / "conf.ini"

    @property
    def windows_path(self):
        return self.wine.windows_path(self.path)

    def copy_exe(self, name):
        """Another copy of the exe in this folder under a different name."""
        target = self.path / name
        shutil.copy2(self.exe, target)
        return target

    def write_conf(self, values):
        """Replaces conf.ini with section "conf" holding values."""
        lines = ["[conf]"] + [f"{k}={v}" for k, v in values.items()]
        self.conf_ini.write_bytes(("\r\n".join(lines) + "\r\n").encode(ANSI_ENCODING))

    def read_conf(self):
        """{key: value} of section "conf"; {} when there is no file."""
        if not self.conf_ini.exists():
            return {}
        return parse_ini_section(self.conf_ini.read_bytes().decode(ANSI_ENCODING), "conf")


class Process:
    """One started copy of the program. Wine keeps the Unix pid for the
    Windows process, so its exit code is the program's."""

    def __init__(self, wine, exe, **popen):
        """popen: more arguments of the Popen; cwd (the current folder) is
        the exe's own unless given."""
        self.wine = wine
        self.exe = Path(exe)
        self._popen = wine.start([self.exe], **{"cwd": self.exe.parent, **popen})
        self.pid = self._popen.pid

    @property
    def returncode(self):
        return self._popen.poll()

    def running(self):
        return self._popen.poll() is None

    def wait(self, timeout=30):
        """The exit code; subprocess.TimeoutExpired if still running."""
        return self._popen.wait(timeout)

    def windows(self, visible=False):
        """X window ids owned by this process (mapped ones only if visible)."""
        if not self.running():
            return []
        return x11.search(pid=self.pid, visible=visible,
                          display=self.wine.display_name)

    def wait_for_window(self, timeout=20, visible=True):
        """Waits until the process has a (visible) window; returns the ids."""
        return wait_until(lambda: self.windows(visible=visible), timeout,
                          message=f"a window of {self.exe.name} (pid {self.pid})")

    def thread_names(self):
        """The names of the process's live threads as Linux shows them: Wine
        passes on the names a program gives its threads ("update check",
        "usage events"). Empty once the process has ended."""
        names = []
        for task in Path(f"/proc/{self.pid}/task").glob("*"):
            try:
                names.append((task / "comm").read_text().rstrip("\n"))
            except OSError:
                pass  # ended meanwhile
        return names

    def mapped_files(self):
        """The Unix paths of the files mapped into the process (its DLLs
        among them, by their place in the prefix); empty once it has ended."""
        try:
            lines = Path(f"/proc/{self.pid}/maps").read_text().splitlines()
        except OSError:
            return set()
        return {line.split(None, 5)[5] for line in lines if len(line.split(None, 5)) == 6}

    def common_controls_loaded(self):
        """Whether comctl32 is mapped into the process (Wine maps its one
        builtin for both versions; which one a window gets, the Windows
        tests check)."""
        return any(f.lower().endswith("/comctl32.dll") for f in self.mapped_files())

    def wait_thread_ended(self, name, timeout):
        """Waits until no thread of the process has that name."""
        wait_until(lambda: name not in self.thread_names(), timeout,
                   message=f"the thread {name!r} of pid {self.pid} to end")

    def stop(self, timeout=10):
        """Kills the process; Wine then removes its windows and tray icons."""
        if self.running():
            self._popen.kill()
        self._popen.wait(timeout)
        wait_until(lambda: not x11.search(pid=self.pid, display=self.wine.display_name),
                   timeout, message=f"the windows of pid {self.pid} to go")


class Lumivane:
    """Starts copies of the program from an ExeDir. start() returns the new
    Process; pid, wait, stop, returncode, windows and running act on the one
    started last."""

    def __init__(self, wine, exe_dir):
        self.wine = wine
        self.exe_dir = exe_dir
        self.processes = []

    def start(self, exe=None, **popen):
        """popen: more arguments of the Popen (stderr=file, cwd=folder)."""
        process = Process(self.wine, exe or self.exe_dir.exe, **popen)
        self.processes.append(process)
        return process

    @property
    def last(self):
        if not self.processes:
            raise RuntimeError("the program was not started")
        return self.processes[-1]

    @property
    def pid(self):
        return self.last.pid

    @property
    def returncode(self):
        return self.last.returncode

    def running(self):
        return self.last.running()

    def wait(self, timeout=30):
        return self.last.wait(timeout)

    def windows(self, visible=False):
        return self.last.windows(visible)

    def wait_for_window(self, timeout=20, visible=True):
        return self.last.wait_for_window(timeout, visible)

    def thread_names(self):
        return self.last.thread_names()

    def wait_thread_ended(self, name, timeout):
        self.last.wait_thread_ended(name, timeout)

    def stop(self):
        self.last.stop()

    def stop_all(self):
        """Kills every started copy and whatever else runs in the prefix
        apart from Wine's own services (a browser stand-in, for instance)."""
        for process in self.processes:
            if process.running():
                process._popen.kill()
            try:
                process._popen.wait(10)
            except subprocess.TimeoutExpired:
                pass
        self.wine.kill_processes(list(self.wine.processes()))


def clean_profile(wine):
    """Removes what earlier runs left in the registry: the profile and the
    start-at-logon values."""
    wine.reg_delete(PROFILE_ROOT)
    for key in RUN_KEYS:
        wine.reg_delete(key, RUN_VALUE)
