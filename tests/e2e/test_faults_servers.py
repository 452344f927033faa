"""Statistics and update servers that misbehave, against the real program:
refusing, hanging, stalling, trickling or closing mid-body, error statuses, redirects
to another server, in a loop or off the web (ftp, gopher), cookies planted, oversized
bodies, zero bytes, absurd nesting and broken UTF-8. (Refused and blackholed statistics servers and replies that are no
offer are in test_online.) Each case states what the user sees: the start
within its budget, the update offer or none, and throughout a live program
with a sane ramp and its saved profile intact."""
from dataclasses import dataclass

import pytest

from lumitest import app, window_texts
from lumitest.dead_servers import Blackhole, refused_port
from lumitest.health import (SAVED_LEVEL, SAVED_PROFILE, SAVED_VERSION, assert_alive,
                             assert_sane_ramp, profile, seed_profile, start, update_check_over,
                             usage_events_sent, wait_level)
from lumitest.httpserver import HttpServer
from test_online import STAT_ROUTE, UPDATE_ROUTE, offer_boxes, offer_reply, wait_for_offer

NEWER = "9.0"
FIVE_MB = 5 * 1024 * 1024
DEEP = 10_000
# A receive that stalls is given up after the receive time-out (3 s).
STALL = 60


class Servers:
    """The test's own server (http_server), a second one to redirect to,
    and a blackhole."""

    def __init__(self, main, other, blackhole):
        self.main, self.other, self.blackhole = main, other, blackhole


def offer(description="new"):
    return offer_reply(NEWER, description=description)


def answer(route, body, **reply):
    def serve(servers):
        servers.main.reply(route, body=body, **reply)
        return servers.main.url
    return serve


def redirect(route, body):
    """A 301 from the main server to the same route on the other one."""
    def serve(servers):
        servers.main.reply(route, status=301, headers={"Location": servers.other.url + route})
        servers.other.reply(route, body=body)
        return servers.main.url
    return serve


def loop(route):
    """A 302 back to the same server, every time."""
    def serve(servers):
        servers.main.reply(route, status=302, headers={"Location": route + "?again"})
        return servers.main.url
    return serve


def gave_up(route):
    """Ten redirects are followed, then the request counts as failed."""
    def check(servers):
        assert len(servers.main.requests_to(route)) == 1 + 10
    return check


def redirect_off_the_web(route, scheme):
    """A 302 to the other server's port under another scheme: followed, it
    would become a request to whatever service listens there."""
    def serve(servers):
        servers.main.reply(route, status=302,
                           headers={"Location": f"{scheme}://127.0.0.1:{servers.other.port}{route}"})
        return servers.main.url
    return serve


def reached_nothing_else(servers):
    assert servers.other.requests == []


def plants_a_cookie(route):
    """Every reply tries to leave a cookie for the requests after it."""
    def serve(servers):
        servers.main.reply(route, body="ok", headers={"Set-Cookie": "planted=1; Path=/; Max-Age=3600",
                                                       "Cache-Control": "max-age=3600"})
        return servers.main.url
    return serve


def sent_no_cookie_and_asked_past_caches(servers):
    requests = servers.main.requests
    assert len(requests) >= 2  # the statistics, then the update check
    assert [r.headers.get("Cookie") for r in requests] == [None] * len(requests)
    assert [r.headers.get("Pragma") for r in requests] == ["no-cache"] * len(requests)


def refused(servers):
    return f"http://127.0.0.1:{refused_port()}"


def blackholed(servers):
    return servers.blackhole.url


def nested(depth):
    return '{"newVersion": "%s", "deep": %s%s}' % (NEWER, "[" * depth, "]" * depth)


def reached_the_blackhole(servers):
    assert any(b"/pc/lastVersion?rd=" in sent for sent in servers.blackhole.received())


def followed(servers):
    # To the address the server named (with no query).
    assert [r.path for r in servers.other.requests] == [STAT_ROUTE]


@dataclass
class ServerCase:
    role: str            # "update" or "stat": which of conf.ini's servers misbehaves
    serve: object        # Servers -> that server's address, replies set up
    offer: str = None    # the text of the offer box, or None for no offer
    check: object = None  # Servers -> more checks afterwards


SERVER_CASES = {
    "update-refused": ServerCase("update", refused),
    "update-hanging": ServerCase("update", blackholed, check=reached_the_blackhole),
    # A cut reply is no JSON, so nothing is offered.
    "update-closes-mid-body": ServerCase("update", answer(UPDATE_ROUTE, offer(), cut_after=30)),
    # An error page is not a reply, whatever it holds.
    "update-500": ServerCase("update", answer(UPDATE_ROUTE, offer(), status=500)),
    # The redirect is followed (up to ten); the reply found there counts.
    "update-301-elsewhere": ServerCase("update", redirect(UPDATE_ROUTE, offer("moved")), offer="moved"),
    "update-redirect-loop": ServerCase("update", loop(UPDATE_ROUTE), check=gave_up(UPDATE_ROUTE)),
    # Bodies are cut at 1 MiB: the rest of the object never arrives.
    "update-5mb": ServerCase("update", answer(UPDATE_ROUTE, offer("x" * FIVE_MB))),
    # Zero bytes inside and after the JSON: the reply after one still counts,
    # so the offer comes; the box shows the description up to it.
    "update-nul-bytes": ServerCase("update", answer(
        UPDATE_ROUTE, b'{"newVersion": "9.0", "newVersionDesc": "before\x00after", '
                      b'"newVersionUrl": ""}\x00\x00'), offer="before"),
    # Deeper than the parser's limit: no offer, and the check ends quietly.
    "update-nested-10000": ServerCase("update", answer(UPDATE_ROUTE, nested(DEEP))),
    # Broken UTF-8 in the decoded description shows as replacement marks.
    "update-invalid-utf8": ServerCase("update", answer(
        UPDATE_ROUTE, offer("%E6%96%B0%FF%C0%AFok%E6%96")), offer="新\ufffd\ufffd\ufffdok\ufffd"),
    # The statistics' replies are not read: the start goes on in every case.
    "stat-500": ServerCase("stat", answer(STAT_ROUTE, "error", status=500)),
    "stat-stalls-mid-body": ServerCase("stat", answer(STAT_ROUTE, "x" * 1000, cut_after=10, hang=STALL)),
    # A byte a second never trips a receive time-out; the deadline of the
    # whole request ends the wait (before it, each request took a second a byte).
    "stat-trickles-body": ServerCase("stat", answer(STAT_ROUTE, "x" * 200, trickle=1)),
    "stat-trickles-headers": ServerCase("stat", answer(STAT_ROUTE, "x" * 200, trickle=1, trickle_head=True)),
    "stat-closes-mid-body": ServerCase("stat", answer(STAT_ROUTE, "x" * 1000, cut_after=10)),
    "stat-301-elsewhere": ServerCase("stat", redirect(STAT_ROUTE, "ok"), check=followed),
    # Followed without end, this held the start for good.
    "stat-redirect-loop": ServerCase("stat", loop(STAT_ROUTE), check=gave_up(STAT_ROUTE)),
    "stat-5mb": ServerCase("stat", answer(STAT_ROUTE, "x" * FIVE_MB)),
    # Only http and https are followed: the other server hears nothing.
    "stat-redirect-to-ftp": ServerCase("stat", redirect_off_the_web(STAT_ROUTE, "ftp"),
                                       check=reached_nothing_else),
    "update-redirect-to-gopher": ServerCase("update", redirect_off_the_web(UPDATE_ROUTE, "gopher"),
                                            check=reached_nothing_else),
    # No cookie goes back to the server, and no cache answers in its place.
    "stat-plants-a-cookie": ServerCase("stat", plants_a_cookie(STAT_ROUTE),
                                       check=sent_no_cookie_and_asked_past_caches),
}


@pytest.mark.parametrize("name", list(SERVER_CASES))
def test_a_misbehaving_server_has_a_defined_outcome(name, lumivane, exe_dir, http_server, display,
                                                    identity_ramp):
    case = SERVER_CASES[name]
    wine = lumivane.wine
    seed_profile(wine)
    with HttpServer() as other, Blackhole() as blackhole:
        servers = Servers(http_server, other, blackhole)
        values = {**app.server_conf(http_server.url), "version": SAVED_VERSION,
                  "autoStart": "0", "mshow": "1"}
        values["updateServer" if case.role == "update" else "statServer"] = case.serve(servers)
        exe_dir.write_conf(values)

        start(lumivane)
        wait_level(display, SAVED_LEVEL)
        assert_alive(lumivane, display)

        if case.role == "stat":
            # The update check, the start's last step, ran; the statistics,
            # sent on a thread of their own, ended within their bounds.
            http_server.wait_for_requests(route=UPDATE_ROUTE)
            usage_events_sent(lumivane)
        if case.offer is None:
            update_check_over(lumivane)
            assert not offer_boxes(lumivane)
        else:
            box = wait_for_offer(lumivane)
            assert box.children[window_texts.MESSAGE_TEXT_ID].text == case.offer
        if case.check:
            case.check(servers)

        assert profile(wine) == SAVED_PROFILE
        assert_alive(lumivane, display)
        assert_sane_ramp(display)
