"""The README's two commands as a new user meets them: scripts/setup run as
root needs no sudo, run as a normal user it goes through sudo or says
clearly why it cannot, and CI runs exactly the README's test command. And
the packages it installs give Wine every X library its sessions load."""
import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from lumitest.paths import REPO

SETUP = REPO / "scripts" / "setup"
NOBODY = 65534


def readme_commands():
    text = (REPO / "README.md").read_text()
    return re.findall(r"^ {4}(.*scripts/setup.*)$", text, re.MULTILINE)


def test_the_readme_commands_need_no_sudo_and_ci_runs_the_test_command():
    assert readme_commands() == ["scripts/setup && scripts/run", "scripts/setup && scripts/test"]
    ci = [line for line in (REPO / ".ci" / "run").read_text().splitlines()
          if line and not line.startswith("#")]
    assert ci[-1] == "scripts/setup && scripts/test"


@pytest.fixture
def user_bin():
    """A folder for PATH holding only what setup needs before it re-runs
    itself (bash, id), readable by an unprivileged user."""
    folder = Path(tempfile.mkdtemp(prefix="lumi-setup-"))
    folder.chmod(0o777)
    for tool in ("bash", "id"):
        (folder / tool).symlink_to(shutil.which(tool))
    yield folder
    shutil.rmtree(folder)


def run_setup_as_user(path_folder, *args):
    """scripts/setup as a normal user (nobody when the tests run as root)."""
    command = [str(SETUP), *args]
    if os.geteuid() == 0:
        command = [shutil.which("setpriv"), f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", *command]
    env = {"PATH": str(path_folder), "LUMI_SUDO_LOG": str(path_folder / "sudo.log")}
    return subprocess.run(command, env=env, capture_output=True, text=True, timeout=30)


def test_a_normal_user_without_sudo_is_told_to_run_setup_as_root(user_bin):
    result = run_setup_as_user(user_bin)
    assert result.returncode == 1
    assert "sudo is not installed" in result.stderr and "as root" in result.stderr
    assert "command not found" not in result.stderr


def test_a_normal_user_with_sudo_runs_setup_again_through_it(user_bin):
    # A stand-in for sudo that records how it was called.
    sudo = user_bin / "sudo"
    sudo.write_text('#!/bin/sh\nprintf "%s\\n" "$@" > "$LUMI_SUDO_LOG"\nexit 7\n')
    sudo.chmod(0o755)
    result = run_setup_as_user(user_bin, "--an-argument")
    assert result.returncode == 7, result.stderr
    assert (user_bin / "sudo.log").read_text().splitlines() == ["-E", str(SETUP), "--an-argument"]


def test_wine_sessions_start_without_the_explorer_abort(wine):
    """Without the 32-bit X extension libraries the first explorer of every
    Wine session aborts, which glibc reports in the session's output."""
    assert "free(): invalid pointer" not in wine.boot_output
