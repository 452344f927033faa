"""Checks of the harness itself, where a fault would mislead every other test:
gamma read-back and reset, the registry under the profile's Chinese key name,
path mapping, process and window tracking, and the local HTTP server."""
import ctypes
import http.client
import json
import socket

import pytest
from PIL import Image

from lumitest import app, gamma, wait_until, x11
from lumitest.display import Xvfb

PROFILE_KEY = app.PROFILE_KEY


def set_ramp_natively(display, red, green, blue):
    """Sets the X ramp with XF86VidModeSetGammaRamp directly, independently of
    the xgamma_ramp tool the harness reads with."""
    x11lib = ctypes.CDLL("libX11.so.6")
    vm = ctypes.CDLL("libXxf86vm.so.1")
    x11lib.XOpenDisplay.restype = ctypes.c_void_p
    x11lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    dpy = x11lib.XOpenDisplay(display.name.encode())
    assert dpy, f"cannot open {display.name}"
    channel = ctypes.c_ushort * 256
    try:
        ok = vm.XF86VidModeSetGammaRamp(ctypes.c_void_p(dpy), 0, 256, channel(*red),
                                        channel(*green), channel(*blue))
        assert ok, "XF86VidModeSetGammaRamp failed"
        x11lib.XSync(ctypes.c_void_p(dpy), 0)
    finally:
        x11lib.XCloseDisplay(ctypes.c_void_p(dpy))


def test_dummy_display_reads_back_a_ramp_at_8_bits_and_resets_to_identity(identity_ramp):
    display = identity_ramp
    assert gamma.ramp_size(display) == 256
    assert gamma.read_ramp(display) == gamma.IDENTITY

    red = [32767] * 256
    green = [i * 128 for i in range(256)]
    blue = [65535 - i * 257 for i in range(256)]
    set_ramp_natively(display, red, green, blue)
    r, g, b = gamma.read_ramp(display)
    assert r[0] == 32639  # 0x7FFF comes back as 0x7F7F
    assert [gamma.high_bytes(c) for c in (r, g, b)] == \
        [gamma.high_bytes(c) for c in (red, green, blue)]

    gamma.reset_identity(display)
    assert gamma.read_ramp(display) == gamma.IDENTITY


def test_xvfb_has_no_gamma_ramp(tmp_path):
    with Xvfb(tmp_path) as plain:
        assert plain.screen_size() == (1280, 800)  # the server is up
        assert gamma.ramp_size(plain) is None
        with pytest.raises(gamma.NoGammaRamp):
            gamma.read_ramp(plain)


def test_registry_round_trip_under_the_chinese_profile_key(wine):
    app.clean_profile(wine)
    cases = [  # value, type, data written, data read back
        ("UID", "REG_SZ", "蓝光 abc-123", "蓝光 abc-123"),
        ("Pos", "REG_DWORD", 40, "0x28"),
        ("CurrentVersion", "REG_SZ", "", ""),
    ]
    for value, type_, data, _ in cases:
        wine.reg_add(PROFILE_KEY, value, type_, data)
    for value, type_, _, expected in cases:
        assert wine.reg_query(PROFILE_KEY, value) == expected, value
    assert wine.reg_values(PROFILE_KEY) == {v: (t, e) for v, t, _, e in cases}

    # The key is stored under its real name, not a mangled one that merely
    # round-trips: a listing of the parent shows it.
    listing = wine.run(["reg", "query", r"HKCU\Software"]).stdout
    assert "HKEY_CURRENT_USER\\Software\\应用程序向导生成的本地应用程序" in listing

    assert wine.reg_query(PROFILE_KEY, "Missing") is None
    assert wine.reg_delete(PROFILE_KEY, "Pos")
    assert wine.reg_query(PROFILE_KEY, "Pos") is None
    app.clean_profile(wine)
    assert wine.reg_values(PROFILE_KEY) is None


def test_prefix_runs_with_the_chinese_ansi_code_page(wine):
    key = r"HKLM\System\CurrentControlSet\Control\Nls\CodePage"
    assert (wine.reg_query(key, "ACP"), wine.reg_query(key, "OEMCP")) == ("936", "936")


@pytest.mark.parametrize("windows, relative", [
    ("C:\\lumitest\\a b\\Lumivane.exe", "drive_c/lumitest/a b/Lumivane.exe"),
    ("C:\\WINDOWS\\System32\\reg.exe", "drive_c/windows/system32/reg.exe"),
])
def test_paths_map_between_windows_and_unix(wine, windows, relative):
    unix = wine.prefix / relative
    assert wine.unix_path(windows) == unix
    assert wine.windows_path(unix).lower() == windows.lower()


def test_z_drive_maps_the_unix_root(wine, tmp_path):
    assert wine.windows_path(tmp_path) == "Z:" + str(tmp_path).replace("/", "\\")
    assert wine.unix_path("Z:\\tmp") == wine.unix_path("Z:\\").joinpath("tmp")


def _notepad_copy(wine, tmp_path):
    """Any GUI program will do: a copy of Wine's notepad stands in for the exe."""
    folder = app.ExeDir(wine, wine.drive_c / "lumitest" / tmp_path.name,
                        wine.unix_path("C:\\windows\\notepad.exe"), "Stand-in.exe")
    return app.Process(wine, folder.exe)


def test_process_handle_tracks_windows_and_stop_removes_them(wine, display, tmp_path):
    process = _notepad_copy(wine, tmp_path)
    try:
        wids = process.wait_for_window(timeout=30)
        assert set(wids) <= set(x11.search(cls="^stand-in\\.exe$"))
        assert process.pid in wine.processes()
        x, y, w, h = x11.geometry(wids[0])
        assert w > 0 and h > 0
        assert (x, y, w, h) == x11.top_level_windows(display)[wids[0]]
    finally:
        process.stop()
    assert not process.running()
    assert not x11.search(cls="^stand-in\\.exe$")
    assert process.pid not in wine.processes()


def test_clicks_and_keys_reach_the_program(wine, tmp_path):
    process = _notepad_copy(wine, tmp_path)
    try:
        (main,) = process.wait_for_window(timeout=30)
        x11.click(main, 20, 10)  # the menu bar's first menu
        popup = wait_until(lambda: set(process.windows(visible=True)) - {main}, 10,
                           message="the menu to open")
        assert set(popup) <= set(x11.search(cls="^stand-in\\.exe$", visible=True))
        x11.key(main, "alt+F4")
        assert process.wait(timeout=10) == 0
    finally:
        process.stop()


def test_screenshot_is_a_png_of_the_whole_screen(display, tmp_path):
    shot = x11.screenshot(display, tmp_path / "screen.png")
    with Image.open(shot) as image:
        assert image.format == "PNG"
        assert image.size == display.screen_size()


def _get(server, path, timeout=5):
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=timeout)
    try:
        connection.request("GET", path)
        response = connection.getresponse()
        return response.status, response.read()
    finally:
        connection.close()


def test_http_server_records_the_raw_request_target(http_server):
    target = "/data/collect/submit?an=lumidesk&av=1.0 beta&cln=&clm=Win 10 <x>|\"%20+".encode() \
        + "&c=官网".encode("gbk")
    with socket.create_connection(("127.0.0.1", http_server.port), timeout=5) as client:
        client.sendall(b"GET " + target + b" HTTP/1.1\r\nHost: example\r\nUser-Agent: Lumivane\r\n\r\n")
        client.shutdown(socket.SHUT_WR)
        answer = b""
        while chunk := client.recv(4096):
            answer += chunk
    assert answer.startswith(b"HTTP/1.1 404 ")

    (request,) = http_server.requests
    assert request.method == "GET"
    assert request.path.encode("latin-1") == target
    assert request.route == "/data/collect/submit"
    assert request.headers["User-Agent"] == "Lumivane"
    assert request.query()["cln"] == ""


def test_http_server_serves_canned_replies_by_longest_prefix(http_server):
    reply = json.dumps({"newVersion": "2.0", "newVersionUrl": "http://x.example/"})
    http_server.reply("/pc", status=503, body="busy")
    http_server.reply("/pc/lastVersion", body=reply)
    cases = [
        ("/pc/lastVersion?rd=1", 200, reply.encode()),
        ("/pc/other", 503, b"busy"),
        ("/elsewhere", 404, b""),
    ]
    for path, status, body in cases:
        assert _get(http_server, path) == (status, body), path
    assert [r.path for r in http_server.requests] == [c[0] for c in cases]


def test_http_server_holds_a_delayed_reply_back(http_server):
    http_server.reply("/slow", body="late", delay=30)
    with pytest.raises(socket.timeout):
        _get(http_server, "/slow", timeout=0.5)
    wait_until(lambda: http_server.requests_to("/slow"), 5)
