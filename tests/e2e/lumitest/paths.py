"""Where the build outputs the end-to-end tests use are found.

LUMI_WIN32_BUILD and LUMI_NATIVE_BUILD point at other build trees (for
instance build/e2e-win32); by default the trees scripts/build makes.
Screenshots go to build/screenshots; with LUMI_UPDATE_DOCS=1 to docs/, where
the README shows them.
"""
import os
from pathlib import Path

REPO = Path(__file__).resolve().parents[3]


def win32_build():
    return Path(os.environ.get("LUMI_WIN32_BUILD", REPO / "build" / "win32"))


def native_build():
    return Path(os.environ.get("LUMI_NATIVE_BUILD", REPO / "build" / "native"))


def lumivane_exe():
    return win32_build() / "Lumivane.exe"


def tool_exe(name):
    """A Windows test tool built from tests/tools, e.g. tool_exe("recorder")."""
    if not name.lower().endswith(".exe"):
        name += ".exe"
    return win32_build() / "tests" / "tools" / name


def native_tool(name):
    return native_build() / "tests" / "tools" / name


def xgamma_ramp():
    return native_tool("xgamma_ramp")


def screenshot(name):
    """Where the screenshot called name (e.g. "panel.png") is saved."""
    folder = REPO / "docs" if os.environ.get("LUMI_UPDATE_DOCS") == "1" else REPO / "build" / "screenshots"
    folder.mkdir(parents=True, exist_ok=True)
    return folder / name


def require(path, what):
    """The path, or a FileNotFoundError that says how to get it."""
    path = Path(path)
    if not path.exists():
        raise FileNotFoundError(f"{what} not found at {path}; run scripts/build")
    return path
