"""Authenticode signing by scripts/build: with a certificate the exe, the
setup and the uninstaller the setup writes carry a signature that verifies
against it; a build without one leaves nothing signed. The certificate is
made for the test; Wine runs the setup that writes the uninstaller."""
import os
import shutil
import subprocess

import pytest

from lumitest.paths import REPO, lumivane_exe, win32_build
from test_installer import installation  # noqa: F401 (a fixture)

BUILD_TIMEOUT = 600


def make_certificate(folder):
    cert, key = folder / "signing.pem", folder / "signing.key"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=Lumivane test signing", "-addext", "extendedKeyUsage=codeSigning",
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    return cert, key


def build(**env):
    result = subprocess.run([REPO / "scripts" / "build"], env={**os.environ, **env}, capture_output=True,
                            text=True, timeout=BUILD_TIMEOUT)
    assert result.returncode == 0, result.stderr[-4000:]


def verify(path, cert):
    """osslsigncode's verdict on the file's signature against cert."""
    result = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", path],
                            capture_output=True, text=True)
    return result.returncode == 0 and "Signature verification: ok" in result.stdout


def signed(path):
    return subprocess.run(["osslsigncode", "extract-signature", "-in", path, "-out", os.devnull],
                          capture_output=True).returncode == 0


@pytest.mark.timeout(2 * BUILD_TIMEOUT)
def test_a_build_with_a_certificate_signs_the_exe_the_setup_and_the_uninstaller(installation, wine, tmp_path):
    cert, key = make_certificate(tmp_path)
    (tmp_path / "other").mkdir()
    other, _ = make_certificate(tmp_path / "other")
    setup = win32_build() / "Lumivane-setup.exe"
    folder = wine.drive_c / "lumitest" / "SignedInstall"
    shutil.rmtree(folder, ignore_errors=True)
    try:
        build(LUMIVANE_SIGN_CERT=str(cert), LUMIVANE_SIGN_KEY=str(key))
        installation.install(f"/D={wine.windows_path(folder)}")
        for path in (lumivane_exe(), setup, folder / "Lumivane.exe", folder / "Uninstall.exe"):
            assert verify(path, cert), path
            assert not verify(path, other), f"{path}: another certificate vouches for it"
    finally:
        build()
        shutil.rmtree(folder, ignore_errors=True)
    assert not signed(lumivane_exe())
    assert not signed(setup)
