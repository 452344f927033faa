"""Fixtures of the end-to-end tests; see lumitest for what each object offers.

Session: `display` (an Xorg dummy display of its own, or $LUMI_DISPLAY) and
`wine` (a prefix of its own on it). Per test: `exe_dir` (a fresh folder with a
copy of Lumivane.exe), `lumivane` (starts it; cleans the profile before and
kills what is left after), `identity_ramp`, `http_server`, `iexplore` (a
recorder registered as the browser, in a folder beside exe_dir).
"""
import os
import re
import signal
import tempfile

import pytest

from lumitest import app, display as displays, gamma, x11
from lumitest.browser import registered_browser
from lumitest.httpserver import HttpServer
from lumitest.paths import lumivane_exe
from lumitest.wine import booted


# -- a time limit per test phase, with plain signals ------------------------

def pytest_addoption(parser):
    parser.addini("lumi_timeout", "seconds each phase of a test (setup, call, "
                  "teardown) may take; 0 for no limit", default="300")


def pytest_configure(config):
    config.addinivalue_line("markers", "timeout(seconds): time limit of each phase "
                            "of this test instead of lumi_timeout")
    config.addinivalue_line("markers", "long: takes minutes of real time; started "
                            "first, one per worker, so that it does not end the run late")


# -- the long tests first, spread over the workers ------------------------------

def pytest_collection_modifyitems(config, items):
    """pytest-xdist hands each worker a run of consecutive tests at the start
    (a quarter of its share, at least two). The tests marked long go to the
    heads of those runs, so that each starts at once on a worker of its own
    instead of ending the run minutes after the others."""
    workers = getattr(config, "workerinput", {}).get("workercount", 1)
    long_tests = [item for item in items if item.get_closest_marker("long")]
    if workers < 2 or not long_tests:
        return
    rest = [item for item in items if not item.get_closest_marker("long")]
    run = max(len(items) // workers // 4, 2)
    ordered = []
    for item in long_tests:
        ordered.append(item)
        ordered.extend(rest[:run - 1])
        del rest[:run - 1]
    items[:] = ordered + rest


def _limit(item):
    marker = item.get_closest_marker("timeout")
    return float(marker.args[0]) if marker else float(item.config.getini("lumi_timeout"))


def _on_alarm(signum, frame):
    pytest.fail("time limit reached (lumi_timeout or the timeout marker)")


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_setup(item):
    yield from _limited(item)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_call(item):
    yield from _limited(item)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_teardown(item):
    yield from _limited(item)


def _limited(item):
    seconds = _limit(item)
    if seconds <= 0:
        yield
        return
    previous = signal.signal(signal.SIGALRM, _on_alarm)
    signal.setitimer(signal.ITIMER_REAL, seconds)
    try:
        yield
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)


# -- session: display and prefix --------------------------------------------

@pytest.fixture(scope="session")
def display(tmp_path_factory):
    name = os.environ.get("LUMI_DISPLAY")
    if name:
        screen = displays.existing(name)
    else:
        screen = displays.start_xorg_dummy(tmp_path_factory.mktemp("xorg"))
    x11.set_default_display(screen)
    yield screen
    screen.stop()


@pytest.fixture(scope="session")
def wine(display, tmp_path_factory):
    with booted(tmp_path_factory.mktemp("wineprefix"), display.name) as prefix:
        yield prefix


# -- per test ---------------------------------------------------------------

@pytest.fixture
def identity_ramp(display):
    gamma.reset_identity(display)
    yield display
    gamma.reset_identity(display)


@pytest.fixture
def exe_dir(request):
    exe = lumivane_exe()
    if not exe.exists():
        pytest.skip(f"Lumivane.exe is not built yet ({exe} is missing; run scripts/build)")
    wine = request.getfixturevalue("wine")  # only now: booting a prefix takes seconds
    parent = wine.drive_c / "lumitest"
    parent.mkdir(exist_ok=True)
    name = re.sub(r"[^A-Za-z0-9_-]+", "_", request.node.name)[:40]
    folder = tempfile.mkdtemp(prefix=name + "-", dir=parent)
    os.rmdir(folder)  # ExeDir makes it afresh
    return app.ExeDir(wine, folder, exe)


@pytest.fixture
def lumivane(exe_dir):
    wine = exe_dir.wine
    wine.kill_processes(list(wine.processes()))
    app.clean_profile(wine)
    handle = app.Lumivane(wine, exe_dir)
    yield handle
    handle.stop_all()


@pytest.fixture
def http_server():
    with HttpServer() as server:
        yield server


@pytest.fixture
def iexplore(exe_dir):
    with registered_browser(exe_dir.wine, exe_dir.path.with_name(exe_dir.path.name + "-browser")) as recorder:
        yield recorder
