"""The web pages the program opens with the user's browser: the site's home
page (logo button), its article list (arrow button) and the article behind
the warning text. The prefix's handler for http addresses is pointed at the
launch recorder for the test, so what the shell would open is written down
instead of opened."""
import pytest

from lumitest import tray, wait_until
from lumitest.browser import BrowserRecorder
from test_tray import POPUP_SIZE, click_at, start

HTTP_OPEN = r"HKLM\Software\Classes\http\shell\open\command"
SITE = "http://www.lumivane.test/zh"
HOME, ARTICLES, WARNING_TEXT = 1005, 1004, 1003


@pytest.fixture
def browser(exe_dir, wine):
    """The recorder as the handler of http addresses, for this test only."""
    recorder = BrowserRecorder(exe_dir.path.with_name(exe_dir.path.name + "-handler"), "handler.exe")
    previous = wine.reg_query(HTTP_OPEN)
    wine.reg_add(HTTP_OPEN, None, "REG_SZ", f'"{wine.windows_path(recorder.path)}" "%1"')
    yield recorder
    if previous is None:
        wine.reg_delete(HTTP_OPEN)
    else:
        wine.reg_add(HTTP_OPEN, None, "REG_SZ", previous)


def opened(browser, count):
    wait_until(lambda: len(browser.launches()) >= count, 15, message=f"{count} page(s) opened")
    return [launch.args for launch in browser.launches()]


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


@pytest.mark.parametrize("site", [SITE, SITE + "/"])
def test_buttons_and_warning_text_open_the_sites_pages(
        lumivane, exe_dir, http_server, display, browser, site):
    program = start(lumivane, exe_dir, http_server, display, conf={"site": site})
    panel = program.snapshot().with_child(HOME)
    click_at(display, *centre(panel.children[HOME]))
    assert opened(browser, 1) == [[site]], "the home page is the address as configured"
    click_at(display, *centre(panel.children[ARTICLES]))
    assert opened(browser, 2)[1] == [SITE + "/plus/list.php?tid=5"]

    tray.click_icon(display)
    program.wait_shown(POPUP_SIZE)
    popup = program.popup()
    click_at(display, *centre(popup.children[WARNING_TEXT]))
    assert opened(browser, 3)[2] == [SITE + "/a/lumivane/2016/0111/49.html"]
    assert program.shown(POPUP_SIZE), "the popup stays"
