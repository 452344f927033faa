"""End-to-end test harness: the real Lumivane.exe under Wine on a virtual X
display, observed from outside (gamma ramp, windows, registry, conf.ini, a
local HTTP server's request log). The pytest fixtures are in conftest.py."""
from . import app, display, gamma, httpserver, paths, wine, x11
from .paths import lumivane_exe, native_build, tool_exe, win32_build
from .poll import WaitTimeout, wait_until

__all__ = ["app", "display", "gamma", "httpserver", "paths", "wine", "x11",
           "lumivane_exe", "native_build", "tool_exe", "win32_build",
           "WaitTimeout", "wait_until"]
