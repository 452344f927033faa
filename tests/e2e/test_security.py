"""What the real program opens, starts and registers when its settings, its
update server or the files around it are hostile: a site address that names
a program, an update page on a foreign host, an offer too long for a box,
IEXPLORE.EXE planted beside the exe and in the current folder, and an exe in
a folder with a space at the next logon, DLLs planted beside the exe. Observed from outside: recorders
standing in for the payload, the planted files and the registered browser,
the offer box's text and the registry. (Redirects off the web and cookies
are cases of test_faults_servers.)"""
import shutil
import time
from pathlib import PureWindowsPath

import pytest

from lumitest import app, tray, wait_until, window_texts
from lumitest.browser import BrowserRecorder
from lumitest.paths import lumivane_exe, require, win32_build
from test_online import UPDATE_ROUTE, conf, move, offer_boxes, offer_reply, wait_for_offer
from test_pages import ARTICLES, HOME, WARNING_TEXT, browser, centre  # noqa: F401 (browser: a fixture)
from test_tray import PANEL_SIZE, POPUP_SIZE, RUN_KEY_MACHINE, RUN_KEY_USER, Program, click_at, start

# Nothing tells when a program that must not start has not started: after
# the click that would start it, the test waits this long.
QUIET_WAIT = 6

# One character of the offer, percent-encoded as the server sends it.
CHARACTER, ENCODED = "新", "%E6%96%B0"
OFFER_UNITS = 1000


def sibling(exe_dir, suffix):
    """A folder beside the exe's, of this test only."""
    return exe_dir.path.with_name(f"{exe_dir.path.name}-{suffix}")


def payload(exe_dir):
    """A program an attacker wants started, in a folder of its own."""
    return BrowserRecorder(sibling(exe_dir, "payload"), "payload.exe")


@pytest.mark.parametrize("form", ["path", "file-url"])
def test_a_site_address_naming_a_program_opens_nothing(form, lumivane, exe_dir, http_server, display, browser):
    bad = payload(exe_dir)
    site = {"path": lumivane.wine.windows_path(bad.path),
            "file-url": "file:///" + PureWindowsPath(lumivane.wine.windows_path(bad.path)).as_posix()}[form]
    program = start(lumivane, exe_dir, http_server, display, conf={"site": site})
    panel = program.snapshot().with_child(HOME)
    click_at(display, *centre(panel.children[HOME]))
    click_at(display, *centre(panel.children[ARTICLES]))
    tray.click_icon(display)
    program.wait_shown(POPUP_SIZE)
    click_at(display, *centre(program.popup().children[WARNING_TEXT]))

    time.sleep(QUIET_WAIT)
    assert bad.launches() == [], "the payload ran"
    assert browser.launches() == [], "the handler of web addresses was asked to open it"
    assert lumivane.running()


@pytest.mark.parametrize("page, opened", [
    ("https://downloads.lumivane.example/get/setup.exe", True),   # https: any host
    ("http://localhost:1/get/setup.exe", False),                  # http, not the update server's host
], ids=["https-elsewhere", "http-elsewhere"])
def test_the_offers_page_opens_in_the_registered_browser_only_and_only_when_trusted(
        page, opened, lumivane, exe_dir, http_server, display, iexplore):
    beside = BrowserRecorder(exe_dir.path)
    current = BrowserRecorder(sibling(exe_dir, "current"))
    http_server.reply(UPDATE_ROUTE, body=offer_reply("9.0", page=page, description=ENCODED * 3 * OFFER_UNITS))
    exe_dir.write_conf(conf(http_server.url, version="1.0"))
    lumivane.start(cwd=current.path.parent)

    box = wait_for_offer(lumivane)
    assert box.children[window_texts.MESSAGE_TEXT_ID].text == CHARACTER * OFFER_UNITS + "…"
    move(display, *box.children[window_texts.IDYES].centre, "click", "1")
    wait_until(lambda: not offer_boxes(lumivane), 10, message="the offer to close")
    if opened:
        launches = wait_until(iexplore.launches, 20, message="the registered browser to start")
        assert [launch.args for launch in launches] == [[page]]
    else:
        time.sleep(QUIET_WAIT)
        assert iexplore.launches() == []
    assert beside.launches() == [], "IEXPLORE.EXE beside the exe ran"
    assert current.launches() == [], "IEXPLORE.EXE in the current folder ran"
    assert lumivane.running()


def test_auto_start_from_a_folder_with_a_space_starts_this_exe_at_the_next_logon(
        lumivane, exe_dir, http_server, display):
    wine = lumivane.wine
    base = sibling(exe_dir, "tools")
    planted = BrowserRecorder(base, "My.exe")
    ours = app.ExeDir(wine, base / "My Apps" / "Lumivane", lumivane_exe())
    exe = f"{ours.windows_path}\\{ours.exe.name}"
    # As an earlier version left it: unquoted, for every user of the machine;
    # and another product's value, which is not ours to touch.
    wine.reg_add(RUN_KEY_MACHINE, app.RUN_VALUE, "REG_SZ", exe)
    wine.reg_add(RUN_KEY_MACHINE, "otherproduct", "REG_SZ", r"C:\Other\other.exe")
    try:
        program = app.Lumivane(wine, ours)
        start(program, ours, http_server, display)
        wait_until(lambda: wine.reg_query(RUN_KEY_USER, app.RUN_VALUE) == f'"{exe}"', 10,
                   message="the quoted per-user Run value")
        wait_until(lambda: wine.reg_query(RUN_KEY_MACHINE, app.RUN_VALUE) is None, 10,
                   message="the machine-wide value to go")
        assert wine.reg_query(RUN_KEY_MACHINE, "otherproduct") == r"C:\Other\other.exe"
        program.stop_all()

        # The next logon: Wine's session start runs the Run values.
        assert wine.run(["wineboot"]).returncode == 0
        wait_until(lambda: any(ours.exe.name.lower() in c.lower() and "my apps" in c.lower()
                               for c in wine.processes().values()), 20, message="this exe started at logon")
        assert planted.launches() == [], "the planted My.exe ran at logon"
    finally:
        wine.reg_delete(RUN_KEY_MACHINE, "otherproduct")
        wine.kill_processes(list(wine.processes()))


# System DLLs the program uses that the loader does not know: imported, a copy
# beside the exe would be loaded in their place.
PLANTED_DLLS = ("wininet.dll", "wtsapi32.dll")


def test_dlls_planted_beside_the_exe_are_never_loaded(lumivane, exe_dir, http_server, display):
    planted = require(win32_build() / "tests" / "tools" / "planted_dll.dll", "planted_dll.dll")
    for name in PLANTED_DLLS:
        shutil.copy2(planted, exe_dir.path / name)
    # Wine would take its own DLLs before any file; Windows takes a file of
    # that name in the program's folder first, and so does Wine told to.
    native_first = ",".join(name.removesuffix(".dll") for name in PLANTED_DLLS) + "=n,b"
    overrides = f"{lumivane.wine.env['WINEDLLOVERRIDES']};{native_first}"
    exe_dir.write_conf(app.server_conf(http_server.url))
    lumivane.start(env={"WINEDLLOVERRIDES": overrides})
    Program(lumivane, display).wait_shown(PANEL_SIZE)
    # The requests went out: WinINet came from the system folder.
    http_server.wait_for_requests(route=UPDATE_ROUTE)
    assert lumivane.running()
    loads = exe_dir.path / "dll-loads.txt"
    assert not loads.exists(), loads.read_text()
