"""The settings store seen from outside: the profile in the registry under
the application's name, and conf.ini beside the executable. The real store
code runs in settings_probe.exe, copied like the program would be."""
import shutil
import subprocess

import pytest

from lumitest import app
from lumitest.paths import require, tool_exe

KEY = app.PROFILE_ROOT + r"\{}\Config"


@pytest.fixture
def probe(wine, tmp_path_factory):
    """A function running settings_probe.exe copied into a folder of its own
    (under the given name) with the given arguments."""
    source = require(tool_exe("settings_probe"), "settings_probe.exe")
    app.clean_profile(wine)
    folder = wine.drive_c / "settings" / tmp_path_factory.mktemp("x", numbered=True).name
    folder.mkdir(parents=True)

    def run(*args, name="settings_probe.exe", where=folder):
        exe = where / name
        if not exe.exists():
            where.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, exe)
        result = wine.run([exe, *args])
        assert result.returncode == 0, result.stderr
        return result.stdout.rstrip("\r\n")

    run.folder = folder
    yield run
    app.clean_profile(wine)


def test_profile_values_live_under_the_application_name(probe, wine):
    assert probe("profile-read-int", "Pos") == "0"
    assert probe("profile-read-str", "UID") == ""

    probe("profile-write-int", "Pos", "67")
    probe("profile-write-str", "UID", "9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3")
    probe("profile-write-str", "CurrentVersion", "2.1.0")

    assert wine.reg_values(KEY.format("settings_probe")) == {
        "Pos": ("REG_DWORD", "0x43"),
        "UID": ("REG_SZ", "9B2E6F4A-1C3D-4E5F-A6B7-C8D9E0F1A2B3"),
        "CurrentVersion": ("REG_SZ", "2.1.0"),
    }
    assert probe("profile-read-int", "Pos") == "67"
    assert probe("profile-read-str", "CurrentVersion") == "2.1.0"


def test_renaming_the_executable_moves_the_profile(probe, wine):
    probe("profile-write-int", "Pos", "30")
    assert probe("profile-read-int", "Pos", name="Renamed.exe") == "0"

    probe("profile-write-int", "Pos", "80", name="Renamed.exe")
    assert wine.reg_query(KEY.format("Renamed"), "Pos") == "0x50"
    assert wine.reg_query(KEY.format("settings_probe"), "Pos") == "0x1e"


def test_conf_ini_round_trip(probe):
    conf = probe.folder / "conf.ini"
    assert probe("conf-read", "version") == ""
    assert not conf.exists()

    probe("conf-write", "autoStart", "1")
    probe("conf-write", "mshow", "1")
    values = app.parse_ini_section(conf.read_bytes().decode("gbk"), "conf")
    assert values == {"autoStart": "1", "mshow": "1"}

    conf.write_bytes(("[conf]\r\nversion=" + "9" * 300 + "\r\nchannel=商店\r\n").encode("gbk"))
    assert probe("conf-read", "version") == "9" * 254
    assert probe("conf-read", "channel") == "商店"
    assert probe("conf-read", "autoStart") == ""


def test_a_conf_ini_that_cannot_be_written_keeps_its_value(probe):
    conf = probe.folder / "conf.ini"
    probe("conf-write", "mshow", "0")
    before = conf.read_bytes()
    if subprocess.run(["chattr", "+i", conf], capture_output=True).returncode != 0:
        pytest.skip("this file system cannot make a file immutable")
    try:
        probe("conf-write", "mshow", "1")  # exits 0: the failure is silent
        assert conf.read_bytes() == before
        assert probe("conf-read", "mshow") == "0"
    finally:
        subprocess.run(["chattr", "-i", conf], check=True)


def test_a_folder_too_deep_for_the_path_buffer_reads_empty_and_writes_nothing(probe):
    # The executable's path (255 characters or more) does not fit the buffer.
    deep = probe.folder
    while len(str(deep)) - len(str(probe.folder)) < 260:
        deep = deep / ("d" * 60)
    (deep).mkdir(parents=True)
    (deep / "conf.ini").write_bytes(b"[conf]\r\nversion=1.0\r\n")

    assert probe("conf-read", "version", where=deep) == ""
    probe("conf-write", "mshow", "1", where=deep)
    assert (deep / "conf.ini").read_bytes() == b"[conf]\r\nversion=1.0\r\n"


@pytest.mark.parametrize("folder, name", [
    ("謀", "settings_probe.exe"),  # D6 5C: the folder's last byte is a backslash's
    ("lumi", "誠.exe"),            # D5 5C inside the executable's own name
    ("謀", "誠謀.exe"),
])
def test_conf_ini_sits_beside_an_executable_with_backslash_bytes_in_its_path(probe, folder, name):
    """In code page 936 many characters end in the byte 0x5C, the backslash:
    the settings file is still conf.ini in the executable's own folder."""
    where = probe.folder / folder
    probe("conf-write", "mshow", "1", name=name, where=where)
    assert sorted(p.name for p in where.iterdir()) == sorted([name, "conf.ini"])
    assert app.parse_ini_section((where / "conf.ini").read_bytes().decode("gbk"), "conf") == {"mshow": "1"}

    (where / "conf.ini").write_bytes("[conf]\r\nchannel=商店\r\n".encode("gbk"))
    assert probe("conf-read", "channel", name=name, where=where) == "商店"
    assert [p.name for p in probe.folder.iterdir()] == [folder]
