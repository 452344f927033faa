"""The online services of the real program against real local servers: the
start-up statistics as the statistics server records them, starts against a
server that refuses or never answers, and the update offer, its box and what
its buttons open. Observed from outside: the server's request log, the
profile, the program's windows and their texts, the X gamma ramp and a
recorder standing in for the browser."""
import re
import time
from urllib.parse import quote

import pytest

from lumitest import app, browser, gamma, tray, wait_until, windows, window_texts, x11
from lumitest.browser import SW_SHOWMAXIMIZED
from lumitest.dead_servers import Blackhole, refused_port
from lumitest.health import STAT_THREAD, update_check_over, usage_events_sent

PANEL_SIZE = (355, 109)
SLIDER = 1007
SAVED_LEVEL = 10
WHEEL_UP = "4"  # X button 4: one notch away from the user
STAT_ROUTE = "/data/collect/submit"
UPDATE_ROUTE = "/pc/lastVersion"
OFFER_CAPTION = "版本更新"
GUID = re.compile(r"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")
# The name the program gives the Windows version of a new Wine prefix (6.1).
OS_NAME = "Windows 7"
# Each statistics request waits at most for its connect, send and receive
# time-outs (3 s each); a first start sends two. The platform's defaults
# would hold each request for tens of seconds.
REQUEST_BOUND = 3 * 3
START_BUDGET = 2 * REQUEST_BOUND + 10
BOX_GONE_TIMEOUT = 10


def conf(server_url, version=None, channel=None, stat_server=None):
    values = app.server_conf(server_url)
    if stat_server:
        values["statServer"] = stat_server
    for key, value in (("version", version), ("channel", channel)):
        if value is not None:
            values[key] = value
    return values


def panel(lumivane):
    snap = windows.snapshot(lumivane.wine, lumivane.exe_dir.exe.name)
    shown = snap.by_size(*PANEL_SIZE, visible=True)
    return shown[0] if shown else None


def start(lumivane, values, timeout=START_BUDGET):
    """Starts the program with conf.ini holding values and waits for the
    panel, then for the statistics, which go out on a thread of their own:
    once it has ended, every request of the start has reached the server."""
    lumivane.exe_dir.write_conf(values)
    lumivane.start()
    shown = wait_until(lambda: panel(lumivane), timeout, interval=0.05,
                       message=f"the panel, within {timeout} s of the start")
    usage_events_sent(lumivane, timeout)
    return shown


def restart(lumivane, values):
    lumivane.stop()
    return start(lumivane, values)


def events(server, since=0):
    """The "mc" of each statistics request, from request number since on."""
    return [r.query()["mc"] for r in server.requests_to(STAT_ROUTE)[since:]]


def profile_text(wine, name):
    return wine.reg_query(app.PROFILE_KEY, name)


def stat_target(event, version, channel, uid):
    """The request target byte for byte: the keys in their order, every value
    percent-encoded as UTF-8 (only A-Z a-z 0-9 - . _ ~ stay as they are)."""
    values = [("an", "lumidesk"), ("av", version), ("mc", event), ("c", channel), ("ic", uid),
              ("cln", ""), ("clp", "windows"), ("clv", OS_NAME), ("clm", OS_NAME)]
    return STAT_ROUTE + "?" + "&".join(f"{key}={quote(value, safe='')}" for key, value in values)


# -- start-up statistics ----------------------------------------------------

def test_starts_report_today_and_the_version_event_with_the_profiles_uid(lumivane, exe_dir, http_server):
    wine = lumivane.wine
    channel = "官网 web&x=1"  # a space, a key separator and text of the ANSI code page

    start(lumivane, conf(http_server.url, version="2.1.0", channel=channel))
    first = http_server.requests_to(STAT_ROUTE)
    assert events(http_server) == ["active_today", "first_active"]
    uid = profile_text(wine, "UID")
    assert GUID.fullmatch(uid or ""), uid
    assert [r.path for r in first] == [stat_target("active_today", "2.1.0", channel, uid),
                                       stat_target("first_active", "2.1.0", channel, uid)]
    assert {r.headers["User-Agent"] for r in first} == {"Lumivane"}
    assert profile_text(wine, "CurrentVersion") == "2.1.0"

    # The same version again: only "active_today", with the same UID.
    restart(lumivane, conf(http_server.url, version="2.1.0", channel=channel))
    assert events(http_server, since=2) == ["active_today"]
    assert http_server.requests_to(STAT_ROUTE)[2].path == stat_target("active_today", "2.1.0", channel, uid)

    # A new version, then one that differs from it only in case: each is
    # reported once as "active_update" and kept.
    seen = 3
    for version in ("2.2.0-RC", "2.2.0-rc"):
        restart(lumivane, conf(http_server.url, version=version, channel=channel))
        assert events(http_server, since=seen) == ["active_today", "active_update"], version
        assert http_server.requests_to(STAT_ROUTE)[-1].path == \
            stat_target("active_update", version, channel, uid)
        assert profile_text(wine, "CurrentVersion") == version
        seen += 2
    assert profile_text(wine, "UID") == uid


def test_without_a_version_every_start_is_a_first_start(lumivane, exe_dir, http_server):
    for n in range(2):
        if n:
            lumivane.stop()
        start(lumivane, conf(http_server.url, channel="web"))
        assert events(http_server, since=2 * n) == ["active_today", "first_active"], n
        assert all(r.query()["av"] == "" for r in http_server.requests_to(STAT_ROUTE))
        assert profile_text(lumivane.wine, "CurrentVersion") in ("", None)


@pytest.mark.parametrize("failure", ["refused", "blackholed"])
def test_a_failing_statistics_server_does_not_hold_the_start(
        lumivane, exe_dir, http_server, display, failure):
    with Blackhole() as blackhole:
        dead = blackhole.url if failure == "blackholed" else f"http://127.0.0.1:{refused_port()}"
        lumivane.exe_dir.write_conf(conf(http_server.url, version="3.0", stat_server=dead))
        lumivane.start()
        wait_until(lambda: panel(lumivane), START_BUDGET, interval=0.05, message="the panel")
        if failure == "blackholed":
            # The panel is up while the requests still wait for the server
            # (3 s at least each).
            assert STAT_THREAD in lumivane.thread_names()
        usage_events_sent(lumivane)

        # The start went on to its end: the version is kept whatever the
        # server did, the icon is in the tray and the update check ran.
        assert profile_text(lumivane.wine, "CurrentVersion") == "3.0"
        assert GUID.fullmatch(profile_text(lumivane.wine, "UID") or "")
        tray.tray(display)
        http_server.wait_for_requests(route=UPDATE_ROUTE)
        assert lumivane.running()

        if failure == "blackholed":
            # Both requests reached the blackhole and were never answered.
            sent = blackhole.received()
            assert len(sent) == 2, sent
            assert [re.search(rb"[?&]mc=(\w+)", s).group(1) for s in sent] == \
                [b"active_today", b"first_active"]


WM_ENDSESSION = 0x16
ENDINGS = {"exit": ("Lumivane.Exit", None), "end-of-session": (WM_ENDSESSION, 1)}


@pytest.mark.parametrize("ending", list(ENDINGS))
def test_exit_while_the_statistics_are_being_sent_ends_the_program_at_once(
        lumivane, exe_dir, http_server, display, identity_ramp, tmp_path, ending):
    # A byte a second: each request waits for its deadline (12 s).
    http_server.reply(STAT_ROUTE, body="x" * 200, trickle=1)
    lumivane.exe_dir.write_conf(conf(http_server.url, version="3.0"))
    lumivane.start()
    wait_until(lambda: panel(lumivane), START_BUDGET, interval=0.05, message="the panel")
    http_server.wait_for_requests(route=STAT_ROUTE)
    wait_until(lambda: gamma.read_ramp(display) != gamma.IDENTITY, 10, message="a level on the display")
    assert STAT_THREAD in lumivane.thread_names()

    message, wparam = ENDINGS[ending]
    assert tray.send(lumivane.wine, exe_dir.exe.name, message, wparam) >= 1
    # Well before the requests would end: the program does not wait for them.
    assert lumivane.wait(timeout=10) == 0
    assert [gamma.high_bytes(c) for c in gamma.read_ramp(display)] == \
        [gamma.high_bytes(c) for c in gamma.IDENTITY]
    wait_until(lambda: tray.icon_count(display, tmp_path) == 0, 10, message="the icon to go")


# -- the update offer -------------------------------------------------------

def offer_reply(version, page="http://127.0.0.1:1/download", description="new"):
    return ('{"newVersion": "%s", "newVersionDesc": "%s", "newVersionUrl": "%s"}'
            % (version, description, page))


def start_with_update_reply(lumivane, http_server, installed, reply_body):
    http_server.reply(UPDATE_ROUTE, body=reply_body)
    lumivane.exe_dir.write_conf(conf(http_server.url, version=installed))
    lumivane.start()
    request = http_server.wait_for_requests(route=UPDATE_ROUTE, timeout=START_BUDGET)[0]
    assert re.fullmatch(UPDATE_ROUTE + r"\?rd=" + GUID.pattern, request.path), request.path


def offer_boxes(lumivane):
    return window_texts.message_boxes(lumivane.wine, lumivane.exe_dir.exe.name, OFFER_CAPTION)


def wait_for_offer(lumivane):
    return wait_until(lambda: (offer_boxes(lumivane) or [None])[0], 15, message="the update offer")


def move(display, x, y, *actions):
    """The pointer to (x, y) on the screen, then real button actions there."""
    x11.pointer(x, y, *actions, display=display)


shown_level = gamma.shown_level


def browser_started(lumivane):
    """Whether a copy of the browser (the recorder) runs or ran: it writes its
    line a moment after it starts."""
    return any(browser.BROWSER_NAME.lower() in command.lower()
               for command in lumivane.wine.processes().values())


def test_a_newer_version_is_offered_while_the_panel_stays_usable_and_no_opens_nothing(
        lumivane, exe_dir, http_server, display, identity_ramp, iexplore):
    recorder = iexplore
    lumivane.wine.reg_add(app.PROFILE_KEY, "Pos", "REG_DWORD", SAVED_LEVEL)  # a short fade
    encoded = "%E5%8F%91%E7%8E%B0%E6%96%B0%E7%89%88%E6%9C%AC%EF%BC%9A1.2.0+a%ZZ 100%"
    start_with_update_reply(lumivane, http_server, "1.1.9", offer_reply("1.2.0", description=encoded))

    box = wait_for_offer(lumivane)
    assert box.children[window_texts.MESSAGE_TEXT_ID].text == "发现新版本：1.2.0+a%ZZ 100%"
    # Its buttons are the themed ones, which the start itself never loaded.
    assert lumivane.last.common_controls_loaded()
    buttons = {i for i, c in box.children.items() if c.cls == "Button" and c.visible}
    assert buttons == {window_texts.IDYES, window_texts.IDNO}

    # The box belongs to a thread of its own: with it open, the panel's fade
    # ends, the icon brings the panel back (the box in front hid it) and the
    # wheel over the panel still sets the ramp.
    wait_until(lambda: shown_level(display) == SAVED_LEVEL, 15, message=f"level {SAVED_LEVEL}")
    time.sleep(0.5)  # the fade's last tick
    tray.click_icon(display)
    shown = wait_until(lambda: panel(lumivane), 15, message="the panel after a click on the icon")
    sx, sy, sw, sh = shown.children[SLIDER]
    move(display, sx + sw // 2, sy + sh // 2, "click", WHEEL_UP)
    wait_until(lambda: (shown_level(display) or 0) > SAVED_LEVEL, 15,
               message=f"a level above {SAVED_LEVEL} on the display")
    assert [b.hwnd for b in offer_boxes(lumivane)] == [box.hwnd], "the offer is still open"

    move(display, *box.children[window_texts.IDNO].centre, "click", "1")
    wait_until(lambda: not offer_boxes(lumivane), BOX_GONE_TIMEOUT, message="the offer to close")
    # The page would be opened on the check's thread before it ends.
    update_check_over(lumivane)
    assert not browser_started(lumivane)
    assert recorder.launches() == []
    assert lumivane.running()


def test_yes_opens_the_download_page_maximised_as_one_argument(lumivane, exe_dir, http_server, display, iexplore):
    recorder = iexplore
    page = "http://127.0.0.1:1/get/lumivane setup.exe?v=1.2.0&from=desk"
    start_with_update_reply(lumivane, http_server, "1.1.9", offer_reply("1.2.0", page=page))

    box = wait_for_offer(lumivane)
    move(display, *box.children[window_texts.IDYES].centre, "click", "1")
    launches = wait_until(recorder.launches, 20, message="the browser to be started")
    assert [(l.show, l.args) for l in launches] == [(SW_SHOWMAXIMIZED, [page])]
    assert not offer_boxes(lumivane)
    assert lumivane.running()


@pytest.mark.parametrize("installed, reply", [
    ("1.2.0", offer_reply("1.1.9")),                # older
    ("2.0a", offer_reply("2.0A")),                  # equal once case is set aside
    ("1.0", "<html>not found</html>"),              # not JSON
    ("1.0", '["9.0", "new", "http://127.0.0.1:1/"]'),  # JSON, not an object
], ids=["older", "equal", "not-json", "array"])
def test_replies_without_a_newer_version_show_nothing(lumivane, exe_dir, http_server, installed, reply, iexplore):
    recorder = iexplore
    start_with_update_reply(lumivane, http_server, installed, reply)
    wait_until(lambda: panel(lumivane), START_BUDGET, message="the panel")
    update_check_over(lumivane)
    assert not offer_boxes(lumivane)
    assert recorder.launches() == []
    assert lumivane.running()
