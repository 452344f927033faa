"""Virtual X displays: Xorg with the dummy driver (has a gamma ramp) and
Xvfb (has none).

Each server gets a display number of its own: numbers from 100 up are tried
in turn, and the server itself says (through -displayfd) whether it got the
number and is ready, so two test runs never share or race for a display.
"""
import os
import random
import subprocess
import tempfile
from pathlib import Path

from .paths import REPO

XORG_CONFIG = REPO / "scripts" / "xorg-dummy.conf"
FIRST_NUMBER = 100
NUMBERS = 200


class Display:
    """An X display by name; owns its server process when it started one."""

    def __init__(self, name, process=None, log=None):
        self.name = name
        self.process = process
        self.log = log

    @property
    def env(self):
        return {**os.environ, "DISPLAY": self.name}

    def screen_size(self):
        """(width, height) of the root window."""
        out = subprocess.run(["xwininfo", "-root", "-display", self.name],
                             capture_output=True, text=True, check=True).stdout
        fields = dict(line.strip().split(":", 1) for line in out.splitlines()
                      if line.strip().startswith(("Width:", "Height:")))
        return int(fields["Width"]), int(fields["Height"])

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def __repr__(self):
        return f"Display({self.name!r})"


def _start_server(command_for, log_dir, label):
    """Starts a server on the first free number; command_for(n, log) builds
    its command line. Returns a Display that owns the process."""
    offset = random.randrange(NUMBERS)
    errors = []
    for i in range(NUMBERS):
        number = FIRST_NUMBER + (offset + i) % NUMBERS
        if Path(f"/tmp/.X{number}-lock").exists():
            continue
        log = Path(log_dir) / f"{label}-{number}.log"
        read_fd, write_fd = os.pipe()
        with open(log.with_suffix(".out"), "ab") as out:
            process = subprocess.Popen(
                [*command_for(number, log), "-displayfd", str(write_fd)],
                pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
                stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        os.close(write_fd)
        with os.fdopen(read_fd, "rb") as ready:
            answer = ready.readline().strip()  # empty when the server gave up
        if answer == str(number).encode():
            return Display(f":{number}", process, log)
        process.wait()
        errors.append(f":{number} exited with {process.returncode} "
                      f"(see {log.with_suffix('.out')})")
        if len(errors) >= 5:
            break
    raise RuntimeError(f"could not start {label}: " + "; ".join(errors or ["no free number"]))


def start_xorg_dummy(log_dir=None):
    """Xorg with the dummy driver, 1280x800, with XFree86-VidMode gamma.
    Needs root, as Xorg does without a seat."""
    if os.geteuid() != 0:
        raise RuntimeError("Xorg with the dummy driver must be started as root")
    log_dir = log_dir or tempfile.mkdtemp(prefix="lumi-xorg-")
    return _start_server(
        lambda n, log: ["Xorg", f":{n}", "-noreset", "-nolisten", "tcp",
                        "-config", str(XORG_CONFIG), "-logfile", str(log)],
        log_dir, "xorg")


def Xvfb(log_dir=None, size="1280x800x24"):
    """A plain Xvfb display (no gamma ramp), for use as a context manager:

        with lumitest.display.Xvfb() as d: ...
    """
    log_dir = log_dir or tempfile.mkdtemp(prefix="lumi-xvfb-")
    return _start_server(
        lambda n, log: ["Xvfb", f":{n}", "-nolisten", "tcp", "-noreset",
                        "-screen", "0", size],
        log_dir, "xvfb")


def existing(name):
    """A display someone else runs (LUMI_DISPLAY); never stopped by us."""
    return Display(name)
