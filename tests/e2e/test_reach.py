"""The interface in the user's language, and the panel for screen readers
and the keyboard, in the real program: texts read back from its windows
(the warning bar, the About box, the update box) under Wine started with an
English or a Chinese locale and with the "language" key; the slider and the
buttons read and driven through their MSAA objects from another process,
with the display and the profile following; the tray icon's keyboard events
as a version 4 shell sends them."""
import subprocess
import threading
import time
from urllib.parse import unquote

import pytest
from PIL import Image

from lumitest import app, gamma, tray, wait_until, window_texts, x11
from lumitest.paths import require, screenshot, tool_exe, win32_build
from lumitest.wine import booted, locale_env
from test_pages import browser  # noqa: F401 (the fixture: a recorder handles http addresses)
from test_tray import PANEL_SIZE, POPUP_SIZE, TIP_SIZE, Program, click_at

WARNING_TEXT, ARTICLES, HOME, SLIDER = 1003, 1004, 1005, 1007
UPDATE_ROUTE = "/pc/lastVersion"
WM_SYSCOMMAND, IDM_ABOUTBOX = 0x112, 0x10
WM_CONTEXTMENU, WM_TRAYNOTIFY, NIN_KEYSELECT, TRAY_ICON_ID = 0x7B, 0x465, 0x401, 128
ROLE_PUSHBUTTON, ROLE_SLIDER = 0x2B, 0x33
STATE_FOCUSED, STATE_INVISIBLE, STATE_FOCUSABLE = 0x4, 0x8000, 0x100000
S_OK, E_INVALIDARG = 0, 0x80070057

TEXTS = {
    "zh": {"warning": "高能预警，前有蓝光！", "about": "关于 Lumivane", "ok": "确定", "offer": "版本更新",
           "slider": "过滤度", "home": "主页", "articles": "文章", "press": "按下"},
    "en": {"warning": "Blue light ahead!", "about": "About Lumivane", "ok": "OK", "offer": "Update available",
           "slider": "Filter strength", "home": "Home page", "articles": "Articles", "press": "Press"},
}


@pytest.fixture(scope="module")
def wine(display, tmp_path_factory):
    """A prefix for this module alone: a Wine process started with another
    locale rewrites the prefix's font settings for its code page, after which
    Chinese texts of later processes in that prefix lose their glyphs. The
    Chinese screenshots run first for the same reason."""
    with booted(tmp_path_factory.mktemp("wineprefix-reach"), display.name) as prefix:
        yield prefix


def start(lumivane, http_server, locale="zh_CN.UTF-8", language=None):
    http_server.reply(UPDATE_ROUTE, body='{"newVersion": "9.0", "newVersionDesc": "new", '
                                         '"newVersionUrl": "http://127.0.0.1:1/d"}')
    values = {**app.server_conf(http_server.url), "version": "1.0"}
    if language:
        values["language"] = language
    lumivane.exe_dir.write_conf(values)
    lumivane.start(env=locale_env(locale))


def accessible(lumivane, control, *action):
    """The control's MSAA object as another process reads it, after the
    action (--set VALUE, --do, --select): {role, state, name, value, action,
    result}."""
    probe = require(tool_exe("accessible_probe"), "accessible_probe.exe")
    result = lumivane.wine.run([probe, lumivane.exe_dir.exe.name, str(control), *action], timeout=60)
    assert result.returncode == 0, result.stderr
    facts = {}
    for line in result.stdout.split():
        key, _, value = line.partition("=")
        facts[key] = value
    return {"role": int(facts["role"]), "state": int(facts["state"], 16),
            **{k: None if facts[k] == "-" else unquote(facts[k]) for k in ("name", "value", "action")},
            "result": int(facts["result"], 16) if "result" in facts else None}


def window_with(lumivane, control_id):
    for window in window_texts.snapshot(lumivane.wine, lumivane.exe_dir.exe.name):
        if control_id in window.children:
            return window
    return None


@pytest.mark.parametrize("locale, language", [("zh_CN.UTF-8", "zh"), ("en_US.UTF-8", "en")])
def test_screenshots_of_both_languages(lumivane, http_server, display, identity_ramp, tmp_path, locale, language):
    """docs/language-{en,zh}-panel.png and -menu.png, shown in the README:
    the warning bar, the panel and the tip after a change (a compositor
    blends the tip), then the menu."""
    compositor = subprocess.Popen(["xcompmgr"], env={"DISPLAY": display.name},
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with tray.DockedTray(display) as docked:
            http_server.reply(UPDATE_ROUTE, status=404)
            lumivane.exe_dir.write_conf(app.server_conf(http_server.url))
            lumivane.start(env=locale_env(locale))
            program = Program(lumivane, display)
            program.wait_shown(PANEL_SIZE)
            icon = docked.icon_point()
            w, h = display.screen_size()
            click_at(display, *icon)
            program.wait_shown(POPUP_SIZE)
            time.sleep(1)
            tip = program.window(TIP_SIZE)
            box = (tip.rect[0] + 40, tip.rect[1], w, h)
            # A level set as a screen reader sets it: the tip shows it for a moment.
            assert accessible(lumivane, SLIDER, "--set", "60%")["result"] == S_OK
            shot = x11.screenshot(display, tmp_path / "panel.png")
            with Image.open(shot) as screen:
                part = screen.convert("RGB").crop(box)
                part.save(screenshot(f"language-{language}-panel.png"))

            click_at(display, *icon, button=3)
            menu = wait_until(program.menu_window, 15, message="the tray menu")
            time.sleep(0.3)
            with Image.open(x11.screenshot(display, tmp_path / "menu.png")) as screen:
                screen.convert("RGB").crop(box).save(screenshot(f"language-{language}-menu.png"))
            x11.key(menu, "Escape", display=display)
    finally:
        compositor.terminate()
        compositor.wait(10)


@pytest.mark.parametrize("locale, language, expected", [
    ("en_US.UTF-8", None, "en"),
    ("zh_CN.UTF-8", None, "zh"),
    ("en_US.UTF-8", "zh", "zh"),
    ("zh_CN.UTF-8", "en", "en"),
    ("en_US.UTF-8", "klingon", "en"),   # an unknown value leaves it to Windows
])
def test_texts_follow_the_ui_language_or_the_language_key(lumivane, http_server, locale, language, expected):
    texts = TEXTS[expected]
    start(lumivane, http_server, locale, language)
    exe_name = lumivane.exe_dir.exe.name

    offer = wait_until(lambda: window_texts.message_boxes(lumivane.wine, exe_name, texts["offer"]), 30,
                       message=f"the update box titled {texts['offer']!r}")[0]
    assert offer.children[window_texts.MESSAGE_TEXT_ID].text == "new"

    host = wait_until(lambda: window_with(lumivane, WARNING_TEXT), 15, message="the warning bar")
    assert host.children[WARNING_TEXT].text == texts["warning"]

    sender = threading.Thread(target=tray.send, args=(lumivane.wine, exe_name, WM_SYSCOMMAND, IDM_ABOUTBOX))
    sender.start()
    about = wait_until(lambda: window_texts.message_boxes(lumivane.wine, exe_name, texts["about"]), 15,
                       message=f"the About box titled {texts['about']!r}")[0]
    assert about.children[window_texts.IDOK].text == texts["ok"]
    sender.join(30)

    slider = accessible(lumivane, SLIDER)
    assert slider["name"] == texts["slider"]
    buttons = {accessible(lumivane, c)["name"] for c in (HOME, ARTICLES)}
    assert buttons == {texts["home"], texts["articles"]}


def test_a_screen_reader_reads_and_sets_the_level_and_presses_the_buttons(
        lumivane, http_server, display, identity_ramp, browser):
    lumivane.wine.reg_add(app.PROFILE_KEY, "Pos", "REG_DWORD", 40)
    start(lumivane, http_server)
    wait_until(lambda: gamma.shown_level(display) == 40, 20, message="the fade to 40")

    slider = accessible(lumivane, SLIDER)
    assert slider["role"] == ROLE_SLIDER
    assert slider["name"] == "过滤度" and slider["value"] == "40%" and slider["action"] is None
    assert slider["state"] & STATE_FOCUSABLE

    for text, level in (("75%", 75), ("5", 5)):
        changed = accessible(lumivane, SLIDER, "--set", text)
        assert changed["result"] == S_OK
        wait_until(lambda: gamma.shown_level(display) == level, 15, message=f"level {level} on the display")
        assert accessible(lumivane, SLIDER)["value"] == f"{level}%"
        wait_until(lambda: lumivane.wine.reg_query(app.PROFILE_KEY, "Pos") == hex(level), 10,
                   message=f"Pos {level} kept")
    for bad in ("101", "abc", ""):
        refused = accessible(lumivane, SLIDER, "--set", bad)
        assert refused["result"] == E_INVALIDARG, bad
        assert refused["value"] == "5%"
    assert gamma.shown_level(display) == 5

    for control, name in ((HOME, "主页"), (ARTICLES, "文章")):
        button = accessible(lumivane, control)
        assert (button["role"], button["name"], button["action"], button["value"]) == \
            (ROLE_PUSHBUTTON, name, "按下", None)
        assert button["state"] & STATE_FOCUSABLE
    pressed = accessible(lumivane, ARTICLES, "--do")
    assert pressed["result"] == S_OK
    wait_until(lambda: browser.launches(), 15, message="the articles page opened")
    assert [launch.args for launch in browser.launches()] == [[http_server.url + "/plus/list.php?tid=5"]]


def post_tray_event(lumivane, event):
    """The icon's callback message as a version 4 shell posts it: the anchor
    point in WPARAM, the event and the icon id in LPARAM."""
    probe = require(tool_exe("message_probe"), "message_probe.exe")
    anchor = 600 | (500 << 16)
    result = lumivane.wine.run([probe, "--post", lumivane.exe_dir.exe.name, str(WM_TRAYNOTIFY), str(anchor),
                                str(event | (TRAY_ICON_ID << 16))], timeout=60)
    assert result.returncode == 0, result.stderr


def test_tray_keyboard_opens_the_panel_with_the_knob_focused_and_the_menu(lumivane, http_server, display):
    start(lumivane, http_server)
    wait_until(lambda: window_with(lumivane, SLIDER), 15, message="the panel")
    # The focus elsewhere first: on the logo button.
    assert accessible(lumivane, HOME, "--select")["result"] == S_OK
    wait_until(lambda: accessible(lumivane, HOME)["state"] & STATE_FOCUSED, 10, message="the button focused")
    assert not accessible(lumivane, SLIDER)["state"] & STATE_FOCUSED

    post_tray_event(lumivane, NIN_KEYSELECT)
    wait_until(lambda: accessible(lumivane, SLIDER)["state"] & STATE_FOCUSED, 15, message="the knob focused")
    assert not accessible(lumivane, SLIDER)["state"] & STATE_INVISIBLE

    post_tray_event(lumivane, WM_CONTEXTMENU)
    wait_until(lambda: [w for w in window_texts.snapshot(lumivane.wine, lumivane.exe_dir.exe.name)
                        if w.cls == "#32768" and w.visible], 15, message="the tray menu")


@pytest.mark.parametrize("locale, caption, next_button", [
    ("zh_CN.UTF-8", "Lumivane 安装", "下一步(&N) >"),
    ("en_US.UTF-8", "Lumivane Setup", "&Next >"),
])
def test_the_setup_speaks_the_ui_language(lumivane, locale, caption, next_button):
    setup = win32_build() / "Lumivane-setup.exe"
    if not setup.exists():
        pytest.skip("Lumivane-setup.exe is not built")
    lumivane.start(exe=setup, env=locale_env(locale))

    def welcome():
        for window in window_texts.snapshot(lumivane.wine, setup.name):
            if window.visible and window_texts.IDOK in window.children:
                return window
        return None
    page = wait_until(welcome, 30, message="the setup's welcome page")
    assert (page.text, page.children[window_texts.IDOK].text) == (caption, next_button)
