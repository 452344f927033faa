"""The X screen's gamma ramp, read and reset from outside Wine through the
native xgamma_ramp tool (XF86VidMode).

The server keeps 8 bits per entry: a value v set by the program reads back as
(v >> 8) * 257, so compare high bytes (high_bytes) or allow 256.
"""
import subprocess

from .paths import require, xgamma_ramp

IDENTITY_CHANNEL = [i * 257 for i in range(256)]
IDENTITY = (list(IDENTITY_CHANNEL), list(IDENTITY_CHANNEL), list(IDENTITY_CHANNEL))


class NoGammaRamp(RuntimeError):
    """The display has no 256-entry gamma ramp (Xvfb, for instance)."""


def _name(display):
    return getattr(display, "name", display)


def _tool(display, command):
    tool = require(xgamma_ramp(), "the gamma reader xgamma_ramp")
    result = subprocess.run([str(tool), command], capture_output=True, text=True,
                            env={"DISPLAY": _name(display)}, timeout=30)
    if result.returncode == 2:
        raise NoGammaRamp(f"{_name(display)}: {result.stderr.strip()}")
    if result.returncode != 0:
        raise RuntimeError(f"xgamma_ramp {command} on {_name(display)} failed "
                           f"({result.returncode}): {result.stderr.strip()}")
    return result.stdout


def ramp_size(display):
    """256 on a display with gamma, None without."""
    try:
        return int(_tool(display, "size"))
    except NoGammaRamp:
        return None


def read_ramp(display):
    """(red, green, blue): three lists of 256 ints as the server holds them."""
    lines = _tool(display, "get").splitlines()
    channels = tuple([int(v) for v in line.split()] for line in lines)
    if len(channels) != 3 or any(len(c) != 256 for c in channels):
        raise RuntimeError(f"unexpected xgamma_ramp output: {lines!r}")
    return channels


def reset_identity(display):
    _tool(display, "identity")


def high_bytes(values):
    """The upper 8 bits of each entry: what survives the server's precision."""
    return [v >> 8 for v in values]
