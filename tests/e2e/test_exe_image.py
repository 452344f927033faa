"""The built Lumivane.exe as a file: a 32-bit Windows GUI image that needs no
DLL beside the system's and carries the program's resources; and the
committed pictures are exactly what res/art draws.

Reads the PE headers with struct; needs no Wine.
"""
import os
import struct
import subprocess
import sys
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
EXE = Path(os.environ.get("LUMI_WIN32_BUILD", REPO / "build" / "win32")) / "Lumivane.exe"

IMAGE_FILE_MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
SUBSYSTEM_WINDOWS_GUI = 2
DIR_IMPORT, DIR_RESOURCE, DIR_DELAY_IMPORT = 1, 2, 13

SYSTEM_DLLS = {
    "kernel32", "user32", "gdi32", "gdiplus", "comctl32", "shell32", "shlwapi",
    "ole32", "oleaut32", "advapi32", "wininet", "msvcrt", "version", "uxtheme",
    "comdlg32", "ws2_32", "rpcrt4", "imm32", "winmm", "wtsapi32",
}

# DLLs the loader takes from the system folder whatever lies beside the exe:
# the known DLLs of Windows 10 (gdiplus among them) and the common controls,
# which the manifest takes from the side-by-side store. Any other system DLL
# is loaded by its full path at run time instead (wininet, wtsapi32).
LOADER_KNOWN_DLLS = {
    "kernel32", "user32", "gdi32", "gdiplus", "shell32", "shlwapi", "ole32", "oleaut32",
    "advapi32", "msvcrt", "comdlg32", "ws2_32", "rpcrt4", "imm32", "comctl32",
}

RT_BITMAP, RT_MENU, RT_DIALOG, RT_STRING = 2, 4, 5, 6
RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 14, 16, 24


class PeImage:
    """The parts of a PE file these tests look at."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        coff = pe + 4
        self.machine, sections, _, _, _, opt_size, _ = struct.unpack_from("<HHIIIHH", data, coff)
        opt = coff + 20
        self.magic = struct.unpack_from("<H", data, opt)[0]
        if self.magic != PE32_MAGIC:
            return
        self.subsystem = struct.unpack_from("<H", data, opt + 68)[0]
        dir_count = struct.unpack_from("<I", data, opt + 92)[0]
        self.dirs = [struct.unpack_from("<II", data, opt + 96 + 8 * i) for i in range(dir_count)]
        table = opt + opt_size
        self.sections = []
        for i in range(sections):
            vsize, va, rsize, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            self.sections.append((va, max(vsize, rsize), raw))

    def offset(self, rva):
        for va, size, raw in self.sections:
            if va <= rva < va + size:
                return raw + rva - va
        raise ValueError(f"RVA {rva:#x} in no section")

    def cstring(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imported_dlls(self):
        """Names of the DLLs in the import and delay-import tables."""
        names = []
        for index, entry_size, name_field in ((DIR_IMPORT, 20, 12), (DIR_DELAY_IMPORT, 32, 4)):
            rva, size = self.dirs[index] if index < len(self.dirs) else (0, 0)
            if not rva:
                continue
            at = self.offset(rva)
            while True:
                entry = self.data[at:at + entry_size]
                if not any(entry):
                    break
                names.append(self.cstring(struct.unpack_from("<I", entry, name_field)[0]))
                at += entry_size
        return names

    def resources(self):
        """{type: set of names} from the resource directory; ids are ints,
        string names are str."""
        rva, _ = self.dirs[DIR_RESOURCE]
        if not rva:
            return {}
        base = self.offset(rva)

        def entries(directory):
            named, ids = struct.unpack_from("<HH", self.data, base + directory + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
                if name & 0x80000000:
                    at = base + (name & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", self.data, at)[0]
                    name = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                yield name, target & 0x7FFFFFFF

        return {kind: {name for name, _ in entries(sub)} for kind, sub in entries(0)}


@pytest.fixture(scope="module")
def image():
    if not EXE.exists():
        pytest.skip(f"{EXE} not built yet (scripts/build, or set LUMI_WIN32_BUILD)")
    return PeImage(EXE.read_bytes())


def test_is_a_32_bit_windows_gui_image(image):
    assert image.machine == IMAGE_FILE_MACHINE_I386
    assert image.magic == PE32_MAGIC, "PE32, not PE32+"
    assert image.subsystem == SUBSYSTEM_WINDOWS_GUI


def test_imports_only_system_dlls(image):
    dlls = [name.lower() for name in image.imported_dlls()]
    assert "kernel32.dll" in dlls
    foreign = [name for name in dlls
               if not (name.removesuffix(".dll") in SYSTEM_DLLS or name.startswith("api-ms-win-crt-"))]
    assert foreign == [], "needs DLLs that Windows does not ship"


def test_imports_no_dll_a_planted_copy_beside_the_exe_could_replace(image):
    dlls = {name.lower().removesuffix(".dll") for name in image.imported_dlls()}
    assert dlls - LOADER_KNOWN_DLLS == set()


def test_the_start_maps_no_dll_the_first_paint_does_not_need(image):
    """comctl32 comes with the themed controls once the panel is on screen,
    gdiplus with the tip's first drawing, ole32 and oleaut32 with COM's
    apartment after the panel, shell32 with the tray icon: an import would
    map each (with what it imports) before the panel."""
    imported = {name.lower() for name in image.imported_dlls()}
    deferred = {"comctl32.dll", "gdiplus.dll", "ole32.dll", "oleaut32.dll", "shell32.dll"}
    assert not imported & deferred


def test_carries_the_program_resources(image):
    res = image.resources()
    expected = {
        RT_MANIFEST: {1, 3},  # the process's, the common controls' (activated later)
        RT_VERSION: {1},
        RT_GROUP_ICON: {128},
        RT_DIALOG: {100, 102, 138, 147},
        RT_MENU: {153},
        RT_STRING: {101 // 16 + 1},
        RT_BITMAP: {129, 131, 140, 141, 142, 143, 161, 162, 163, 164},
        "PNG": {137, 149, 150, 151, 152,
                # every bitmap and picture again at 200 %: its id + 1000
                1129, 1131, 1137, 1140, 1141, 1142, 1143, 1149, 1150, 1151, 1152, 1161, 1162, 1163, 1164},
    }
    for kind, names in expected.items():
        assert names <= res.get(kind, set()), f"type {kind}: is lumi_res linked into the exe?"


# -- the committed art -------------------------------------------------------

def test_committed_pictures_are_what_the_generator_draws(tmp_path):
    Image = pytest.importorskip("PIL.Image", reason="python3-pil (scripts/setup) draws the art")
    subprocess.run([sys.executable, str(REPO / "res" / "art" / "generate.py"), "--out", str(tmp_path)],
                   check=True, stdout=subprocess.DEVNULL)
    drawn = sorted(p.relative_to(tmp_path) for p in tmp_path.rglob("*") if p.is_file())
    assert len(drawn) == 31  # 10 bitmaps (2 of them with alpha), 5 pictures, the icon; the 15 again at 200 %
    for rel in drawn:
        if rel.suffix == ".bmp":  # Pillow reads no alpha from a bitmap: its bytes, then
            assert (tmp_path / rel).read_bytes() == (REPO / "res" / rel).read_bytes(), \
                f"res/{rel} is stale: run res/art/generate.py"
            continue
        with Image.open(tmp_path / rel) as new, Image.open(REPO / "res" / rel) as old:
            assert (new.size, new.mode) == (old.size, old.mode), rel
            assert new.tobytes() == old.tobytes(), f"res/{rel} is stale: run res/art/generate.py"
