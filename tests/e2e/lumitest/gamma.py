"""The X screen's gamma ramp, read and reset from outside Wine through the
native xgamma_ramp tool (XF86VidMode).

The server keeps 8 bits per entry: a value v set by the program reads back as
(v >> 8) * 257, so compare high bytes (high_bytes) or allow 256.
"""
import math
import subprocess

from .paths import require, xgamma_ramp

IDENTITY_CHANNEL = [i * 257 for i in range(256)]
IDENTITY = (list(IDENTITY_CHANNEL), list(IDENTITY_CHANNEL), list(IDENTITY_CHANNEL))


class NoGammaRamp(RuntimeError):
    """The display has no 256-entry gamma ramp (Xvfb, for instance)."""


def _name(display):
    return getattr(display, "name", display)


def _tool(display, command, stdin=None):
    tool = require(xgamma_ramp(), "the gamma reader xgamma_ramp")
    result = subprocess.run([str(tool), command], capture_output=True, text=True, input=stdin,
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


def write_ramp(display, ramp):
    """Sets (red, green, blue) on the screen, as a calibration loader would."""
    _tool(display, "set", stdin="\n".join(" ".join(map(str, channel)) for channel in ramp) + "\n")


def high_bytes(values):
    """The upper 8 bits of each entry: what survives the server's precision."""
    return [v >> 8 for v in values]


STRENGTHS = (0.1, 0.25, 0.5)  # how much level 100 cuts red, green and blue


def row(base, level):
    """Row `level` of the ramp table built from `base`, with the program's
    own double arithmetic (products cut toward zero)."""
    d = level * 0.01
    return tuple([math.trunc(v * (1 - d * k)) for v in channel]
                 for channel, k in zip(base, STRENGTHS))


def shown(ramp):
    """What survives the display's 8 bits per entry."""
    return tuple(high_bytes(channel) for channel in ramp)


_IDENTITY_ROWS = {level: shown(row(IDENTITY, level)) for level in range(101)}


def shown_level(display):
    """The level whose row (from the identity base ramp) the display carries,
    or None for any other ramp."""
    ramp = shown(read_ramp(display))
    return next((level for level, r in _IDENTITY_ROWS.items() if r == ramp), None)
