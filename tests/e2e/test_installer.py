"""The setup (Lumivane-setup.exe) and its uninstaller, run silently under Wine
as a user or a deployment tool would, observed from outside: the files, the
Start-menu shortcut, the "Apps & features" entry, conf.ini, the profile, the
Run values, and a running copy's exit code and the X gamma ramp."""
import re
import shutil
from pathlib import PureWindowsPath

import pytest

from lumitest import app, gamma, tray, wait_until
from lumitest.paths import REPO, lumivane_exe, win32_build
from lumitest.wine import ANSI_ENCODING

# The registered message the setup and the uninstaller broadcast; other
# tools may send it too, so its name is part of the program's contract.
EXIT_MESSAGE = "Lumivane.Exit"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumivane"
SETUP_TIMEOUT = 120
# The running copy gets up to 20 s to end, and Wine may add 2 s per window.
UNINSTALL_TIMEOUT = 60


def product_version(exe):
    """The ProductVersion text of the exe's version block (UTF-16 strings)."""
    key = "ProductVersion".encode("utf-16-le") + b"\0\0"
    data = exe.read_bytes()
    start = data.index(key) + len(key)
    while data[start:start + 2] == b"\0\0":   # padding to 32 bits
        start += 2
    end = start
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[start:end].decode("utf-16-le")


def built_in_default(name):
    text = (REPO / "src" / "settings" / "keys.h").read_text()
    return re.search(rf'\b{name}\[\] = "(.*)";', text).group(1)


class Installation:
    """Runs the setup and the uninstaller in the prefix and knows where the
    per-user install puts things."""

    def __init__(self, wine, setup):
        self.wine, self.setup = wine, setup
        local = self._env("LOCALAPPDATA")
        self.default_dir = PureWindowsPath(local, "Programs", "Lumivane")
        self.shortcut = wine.unix_path(PureWindowsPath(
            self._env("APPDATA"), "Microsoft", "Windows", "Start Menu", "Programs", "Lumivane.lnk"))

    def _env(self, name):
        result = self.wine.run(["cmd", "/c", f"echo %{name}%"])
        value = result.stdout.strip()
        assert result.returncode == 0 and value and "%" not in value, result
        return value

    def folder(self, windows_dir=None):
        return self.wine.unix_path(windows_dir or self.default_dir)

    def install(self, *args):
        result = self.wine.run([self.setup, "/S", *args], timeout=SETUP_TIMEOUT)
        assert result.returncode == 0, result

    def uninstall(self, windows_dir=None, *args):
        """Runs Uninstall.exe /S as the QuietUninstallString says. It copies
        itself to the temporary folder and returns at once: wait for the copy."""
        exe = PureWindowsPath(windows_dir or self.default_dir, "Uninstall.exe")
        result = self.wine.run([exe, "/S", *args], timeout=SETUP_TIMEOUT)
        assert result.returncode == 0, result
        wait_until(lambda: not self.uninstaller_running(), UNINSTALL_TIMEOUT,
                   message="the uninstaller to end")

    def uninstaller_running(self):
        return any("~nsu" in line.lower() for line in self.wine.processes().values())

    def clean(self):
        self.wine.kill_processes(list(self.wine.processes()))
        app.clean_profile(self.wine)
        self.wine.reg_delete(UNINSTALL_KEY)
        shutil.rmtree(self.folder(), ignore_errors=True)
        self.shortcut.unlink(missing_ok=True)


def write_conf(folder, values):
    text = "[conf]\r\n" + "".join(f"{k}={v}\r\n" for k, v in values.items())
    (folder / "conf.ini").write_bytes(text.encode(ANSI_ENCODING))


def read_conf(folder):
    return app.parse_ini_section((folder / "conf.ini").read_bytes().decode(ANSI_ENCODING), "conf")


@pytest.fixture
def installation(wine):
    setup = win32_build() / "Lumivane-setup.exe"
    if not setup.exists():
        pytest.skip(f"{setup} is not built yet (run scripts/build)")
    inst = Installation(wine, setup)
    inst.clean()
    yield inst
    inst.clean()


@pytest.fixture
def version():
    return product_version(lumivane_exe())


def start_filtering(wine, folder, display):
    """Starts the installed exe and waits until it has put a level on the display."""
    process = app.Process(wine, folder / "Lumivane.exe")
    wait_until(lambda: gamma.read_ramp(display) != gamma.IDENTITY, 20, message="a level on the display")
    return process


def assert_base_ramp(display):
    assert [gamma.high_bytes(c) for c in gamma.read_ramp(display)] == \
        [gamma.high_bytes(c) for c in gamma.IDENTITY]


def test_the_exit_message_ends_a_running_copy_as_its_exit_command_does(
        lumivane, exe_dir, http_server, display, identity_ramp, tmp_path):
    exe_dir.write_conf(app.server_conf(http_server.url))
    lumivane.start()
    wait_until(lambda: gamma.read_ramp(display) != gamma.IDENTITY, 20, message="a level on the display")
    wait_until(lambda: tray.icon_count(display, tmp_path) == 1, 20, message="the tray icon")

    assert tray.send(lumivane.wine, exe_dir.exe.name, EXIT_MESSAGE) >= 1

    assert lumivane.wait(timeout=20) == 0
    assert_base_ramp(display)
    wait_until(lambda: tray.icon_count(display, tmp_path) == 0, 10, message="the icon to go")


def test_silent_install_into_the_default_folder(installation, version):
    installation.install()
    folder = installation.folder()
    assert sorted(p.name for p in folder.iterdir()) == ["Lumivane.exe", "Uninstall.exe", "conf.ini"]
    assert (folder / "Lumivane.exe").read_bytes() == lumivane_exe().read_bytes()
    assert installation.shortcut.exists()
    assert read_conf(folder) == {
        "version": version, "channel": "setup",
        "statServer": built_in_default("kDefaultStatServer"),
        "updateServer": built_in_default("kDefaultUpdateServer"),
        "site": built_in_default("kDefaultSite")}

    entry = installation.wine.reg_values(UNINSTALL_KEY)
    exe = str(installation.default_dir / "Lumivane.exe")
    uninstaller = str(installation.default_dir / "Uninstall.exe")
    expected = {
        "DisplayName": ("REG_SZ", "Lumivane"), "DisplayVersion": ("REG_SZ", version),
        "Publisher": ("REG_SZ", "Lumivane"), "DisplayIcon": ("REG_SZ", exe + ",0"),
        "UninstallString": ("REG_SZ", f'"{uninstaller}"'),
        "QuietUninstallString": ("REG_SZ", f'"{uninstaller}" /S'),
        "NoModify": ("REG_DWORD", "0x1"), "NoRepair": ("REG_DWORD", "0x1")}
    assert {k: entry.get(k) for k in expected} == expected
    kib = sum(p.stat().st_size for p in folder.iterdir()) // 1024
    assert entry["EstimatedSize"][0] == "REG_DWORD"
    assert abs(int(entry["EstimatedSize"][1], 16) - kib) <= 4
    # Silent without /RUN: nothing is started.
    assert not installation.wine.processes()


def test_install_into_a_chosen_folder_starts_the_program_when_asked_and_upgrades_there(
        installation, wine, identity_ramp, version):
    # /D= takes the rest of the command line unquoted; Wine quotes an
    # argument with a space, so the folder has none.
    chosen = PureWindowsPath(wine.windows_path(wine.drive_c), "lumitest", "ChosenFolder")
    installation.install("/RUN", f"/D={chosen}")
    folder = installation.folder(chosen)
    try:
        assert (folder / "Lumivane.exe").exists()
        wait_until(lambda: any("chosenfolder" in c.lower() for c in wine.processes().values()),
                   20, message="the installed copy to start")
        # At once, while the copy may still be starting; no /D=: the
        # upgrade finds the earlier folder.
        installation.install()
        assert not wine.processes()
        assert not installation.folder().exists()
        assert wine.reg_query(UNINSTALL_KEY, "InstallLocation") == str(chosen)
        assert read_conf(folder)["version"] == version
    finally:
        wine.kill_processes(list(wine.processes()))
        shutil.rmtree(folder, ignore_errors=True)


def test_a_folder_of_another_product_gets_a_folder_of_our_own(installation, wine, version):
    shared = PureWindowsPath(wine.windows_path(wine.drive_c), "lumitest", "SharedTools")
    theirs = {"conf.ini": b"[conf]\r\nserver=theirs\r\n", "Uninstall.exe": b"their uninstaller",
              "tool.exe": b"their tool"}
    shared_dir = wine.drive_c / "lumitest" / "SharedTools"
    shutil.rmtree(shared_dir, ignore_errors=True)
    shared_dir.mkdir(parents=True)
    for name, data in theirs.items():
        (shared_dir / name).write_bytes(data)
    ours = shared / "Lumivane"
    try:
        installation.install(f"/D={shared}")
        assert {p.name: p.read_bytes() for p in shared_dir.iterdir() if p.is_file()} == theirs
        assert wine.reg_query(UNINSTALL_KEY, "InstallLocation") == str(ours)
        ours_dir = installation.folder(ours)
        assert {p.name for p in ours_dir.iterdir()} == {"Lumivane.exe", "Uninstall.exe", "conf.ini"}
        assert read_conf(ours_dir)["version"] == version

        installation.uninstall(ours)
        assert not (shared_dir / "Lumivane").exists()
        assert {p.name: p.read_bytes() for p in shared_dir.iterdir()} == theirs
    finally:
        shutil.rmtree(shared_dir, ignore_errors=True)


def test_upgrade_over_a_running_copy(installation, wine, display, identity_ramp, http_server):
    installation.install()
    folder = installation.folder()
    conf = {**read_conf(folder), **app.server_conf(http_server.url), "mshow": "1", "autoStart": "0"}
    write_conf(folder, conf)
    wine.reg_add(app.PROFILE_KEY, "Pos", "REG_DWORD", 70)
    (folder / "Lumivane.exe").write_bytes(lumivane_exe().read_bytes() + b"old build")

    running = start_filtering(wine, folder, display)
    installation.install()

    assert running.wait(timeout=30) == 0
    assert_base_ramp(display)
    assert (folder / "Lumivane.exe").read_bytes() == lumivane_exe().read_bytes()
    assert read_conf(folder) == conf
    assert wine.reg_query(app.PROFILE_KEY, "Pos") == "0x46"


def test_a_conf_ini_edited_by_hand_survives_an_upgrade_key_by_key(installation, version):
    installation.install()
    folder = installation.folder()
    edited = ("; my own settings\r\n"
              "[conf]\r\n"
              "channel=store\r\n"
              "statServer=http://127.0.0.1:9\r\n"
              "updateServer=http://updates.lan.example\r\n"
              "site=\r\n"
              "version=0.9\r\n"
              "mshow=2\r\n"
              "autoStart=0\r\n"
              "note=备注\r\n"
              "[other]\r\n"
              "kept=yes\r\n")
    (folder / "conf.ini").write_bytes(edited.encode(ANSI_ENCODING))

    installation.install()

    text = (folder / "conf.ini").read_bytes().decode(ANSI_ENCODING)
    expected = {"channel": "store", "statServer": "http://127.0.0.1:9",
                "updateServer": "http://updates.lan.example", "site": "",
                "version": version, "mshow": "2", "autoStart": "0", "note": "备注"}
    assert app.parse_ini_section(text, "conf") == expected
    assert app.parse_ini_section(text, "other") == {"kept": "yes"}
    assert "; my own settings" in text


@pytest.mark.parametrize("purge", [False, True], ids=["keep-profile", "purge"])
def test_uninstall_while_the_program_runs(installation, wine, display, identity_ramp, http_server, purge):
    installation.install()
    folder = installation.folder()
    write_conf(folder, {**read_conf(folder), **app.server_conf(http_server.url)})
    wine.reg_add(app.PROFILE_KEY, "Pos", "REG_DWORD", 70)
    running = start_filtering(wine, folder, display)
    exe = str(installation.default_dir / "Lumivane.exe")
    for key in app.RUN_KEYS:
        wine.reg_add(key, app.RUN_VALUE, "REG_SZ", exe)

    installation.uninstall(None, *(["/purge"] if purge else []))

    assert running.wait(timeout=30) == 0
    assert_base_ramp(display)
    assert not folder.exists()
    assert not installation.shortcut.exists()
    assert wine.reg_values(UNINSTALL_KEY) is None
    assert [wine.reg_query(key, app.RUN_VALUE) for key in app.RUN_KEYS] == [None, None]
    assert wine.reg_query(app.PROFILE_KEY, "Pos") == (None if purge else "0x46")
