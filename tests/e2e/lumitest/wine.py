"""A Wine prefix of its own on a given X display, and the registry, paths and
processes in it.

Wine runs with a Simplified Chinese locale, so the Windows side has the code
pages the program is written for (ANSI and OEM 936) while Unix text, such as
command-line arguments, stays UTF-8. Wine's console programs write OEM text
when their output is a pipe, hence CONSOLE_ENCODING.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
from contextlib import contextmanager
from pathlib import Path, PurePosixPath, PureWindowsPath

from .paths import REPO
from .poll import wait_until

LOCALE = "zh_CN.UTF-8"
ANSI_ENCODING = "gbk"       # code page 936
CONSOLE_ENCODING = "gbk"
LOCALE_CACHE = REPO / "build" / "locale"

_REG_LINE = re.compile(r"^ {4}(.*?) {4}(REG_[A-Z_]+) {4}(.*)$")


def locale_env(locale=LOCALE):
    """Environment entries that give Wine a locale (the Chinese one unless
    told otherwise): LC_ALL, plus LOCPATH when the system lacks it and a copy
    is compiled here (once, from the locales package's sources)."""
    installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout
    if locale.replace("UTF-8", "utf8") in installed.split():
        return {"LC_ALL": locale}
    target = LOCALE_CACHE / locale
    if not (target / "LC_CTYPE").exists():
        LOCALE_CACHE.mkdir(parents=True, exist_ok=True)
        work = Path(tempfile.mkdtemp(prefix="locale-", dir=LOCALE_CACHE))
        result = subprocess.run(["localedef", "-i", locale.split(".")[0], "-f", "UTF-8", str(work / locale)],
                                capture_output=True, text=True)
        if not (work / locale / "LC_CTYPE").exists():
            raise RuntimeError(f"localedef failed for {locale}: {result.stderr}")
        try:
            os.rename(work / locale, target)
        except OSError:
            pass  # another run compiled it at the same time
        shutil.rmtree(work, ignore_errors=True)
    return {"LC_ALL": locale, "LOCPATH": str(LOCALE_CACHE)}


def _args(args):
    if isinstance(args, (str, os.PathLike)):
        args = [args]
    return [str(a) for a in args]


def _child_ignoring_case(folder, name):
    """folder/name, spelled as on disk when only the case differs (Windows
    paths ignore case, the Unix files behind them do not)."""
    exact = folder / name
    if exact.exists() or not folder.is_dir():
        return exact
    for child in folder.iterdir():
        if child.name.lower() == name.lower():
            return child
    return exact


class Wine:
    """Runs programs in one prefix. boot() once, shutdown() at the end."""

    def __init__(self, prefix, display_name):
        self.prefix = Path(prefix)
        self.display_name = display_name
        self.env = {
            **os.environ,
            **locale_env(),
            "WINEPREFIX": str(self.prefix),
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winedbg.exe=d",
            "WINEARCH": "win32",
            "DISPLAY": display_name,
        }

    @property
    def drive_c(self):
        return self.prefix / "drive_c"

    # -- life of the prefix -------------------------------------------------

    def boot(self, timeout=300):
        """Creates or updates the prefix and keeps its wineserver running.
        What the session's start printed (Wine's services write there too)
        stays in boot_output."""
        self.prefix.mkdir(parents=True, exist_ok=True)
        subprocess.run(["wineserver", "-p"], env=self.env, check=True, timeout=30)
        result = self.run(["wineboot", "-i"], timeout=timeout)
        self.boot_output = result.stdout + result.stderr
        if result.returncode != 0:
            raise RuntimeError(f"wineboot -i failed ({result.returncode}): {result.stderr}")
        # The fonts the program's Chinese texts need, as scripts/run sets them.
        fonts = self.windows_path(REPO / "scripts" / "wine-fonts.reg")
        result = self.run(["regedit", "/S", fonts], timeout=timeout)
        if result.returncode != 0:
            raise RuntimeError(f"regedit of {fonts} failed ({result.returncode}): {result.stderr}")

    def shutdown(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=60)

    # -- programs -----------------------------------------------------------

    def run(self, args, timeout=60):
        """Runs `wine args...` to the end; output decoded from the console
        encoding. The output goes through files, not pipes: Wine's services,
        started by the first program of a session, inherit the handles and
        would hold a pipe open long after the program itself ended."""
        command = ["wine", *_args(args)]
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            result = subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=err, timeout=timeout)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(
                command, result.returncode,
                out.read().decode(CONSOLE_ENCODING, "replace"),
                err.read().decode(CONSOLE_ENCODING, "replace"))

    def start(self, args, **popen):
        """Starts `wine args...` and returns the Popen; Wine keeps the pid, so
        it is the Windows process itself and its exit code is the program's.
        `env` holds variables added to Wine's environment."""
        env = {**self.env, **popen.pop("env", {})}
        popen.setdefault("stdin", subprocess.DEVNULL)
        popen.setdefault("stdout", subprocess.DEVNULL)
        popen.setdefault("stderr", subprocess.DEVNULL)
        return subprocess.Popen(["wine", *_args(args)], env=env, **popen)

    def processes(self):
        """{pid: command line} of the live processes of this prefix other than
        wineserver and Wine's own services under C:\\windows."""
        found = {}
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                environ = (entry / "environ").read_bytes().split(b"\0")
                if f"WINEPREFIX={self.prefix}".encode() not in environ:
                    continue
                if (entry / "stat").read_text().rsplit(")", 1)[1].split()[0] == "Z":
                    continue
                cmdline = (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode(
                    "utf-8", "replace").strip()
            except OSError:
                continue  # ended meanwhile
            if not cmdline or "wineserver" in cmdline.split(" ")[0]:
                continue
            if cmdline.lower().startswith("c:\\windows\\"):
                continue
            found[int(entry.name)] = cmdline
        return found

    def kill_processes(self, pids, timeout=10):
        """Kills the given processes and waits until they are gone."""
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        wait_until(lambda: not (set(pids) & set(self.processes())), timeout,
                   message=f"processes {sorted(pids)} to end")

    # -- registry -----------------------------------------------------------

    def reg_query(self, key, value=None):
        """The data of one value as `reg query` prints it (REG_DWORD as
        0x..), or None when the key or value is missing. value=None is the
        key's default value."""
        which = ["/ve"] if value is None else ["/v", value]
        result = self.run(["reg", "query", key, *which])
        if result.returncode != 0:
            return None
        for line in result.stdout.splitlines():
            match = _REG_LINE.match(line.rstrip("\r\n"))
            if match:
                return match.group(3)
        raise RuntimeError(f"unexpected reg query output: {result.stdout!r}")

    def reg_values(self, key):
        """{name: (type, data)} of the values directly under key (the default
        value under the name reg prints for it); None when the key is missing."""
        result = self.run(["reg", "query", key])
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            match = _REG_LINE.match(line.rstrip("\r\n"))
            if match:
                values[match.group(1)] = (match.group(2), match.group(3))
        return values

    def reg_add(self, key, value, type, data):
        """Adds or overwrites one value (value=None: the default value)."""
        which = ["/ve"] if value is None else ["/v", value]
        result = self.run(["reg", "add", key, *which, "/t", type, "/d", str(data), "/f"])
        if result.returncode != 0:
            raise RuntimeError(f"reg add {key} {value} failed: {result.stderr.strip()}")

    def reg_delete(self, key, value=None):
        """Deletes a value, or the whole key when value is None. Returns False
        when there was nothing to delete."""
        which = [] if value is None else ["/v", value]
        return self.run(["reg", "delete", key, *which, "/f"]).returncode == 0

    # -- paths --------------------------------------------------------------

    def _drives(self):
        """{letter: unix folder} from the prefix's dosdevices."""
        drives = {}
        for link in (self.prefix / "dosdevices").glob("?:"):
            drives[link.name[0].lower()] = link.resolve()
        return drives

    def unix_path(self, windows_path):
        path = PureWindowsPath(windows_path)
        drive = path.drive.rstrip(":").lower()
        root = self._drives().get(drive)
        if root is None:
            raise ValueError(f"no drive {path.drive} in {self.prefix}")
        result = root
        for part in path.parts[1:]:
            result = _child_ignoring_case(result, part)
        return result

    def windows_path(self, unix_path):
        path = Path(unix_path).resolve()
        best = None
        for letter, root in self._drives().items():
            if path == root or root in path.parents:
                depth = len(root.parts)
                if best is None or depth > best[0]:
                    best = (depth, letter, root)
        if best is None:
            raise ValueError(f"{path} is on no drive of {self.prefix}")
        _, letter, root = best
        rest = PurePosixPath(path).relative_to(root).parts
        return str(PureWindowsPath(f"{letter.upper()}:\\", *rest))


@contextmanager
def booted(prefix, display_name):
    """A Wine prefix in folder `prefix` on the display, booted, shut down
    at the end."""
    wine = Wine(prefix, display_name)
    try:
        wine.boot()
        yield wine
    finally:
        wine.shutdown()
