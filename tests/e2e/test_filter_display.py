"""The screen filter on a real display: gamma_probe.exe drives the filter's
Win32 code under Wine, and the ramp is read from outside with an X client.

The base ramp in these tests is what the display carries when the probe
starts; rows are computed here from it with the same double arithmetic the
program uses, and compared at the display's 8-bit precision.
"""
import re
import subprocess
import tempfile

import pytest

from lumitest import gamma, tool_exe, wait_until
from lumitest.display import Xvfb, start_xorg_dummy
from lumitest.paths import require
from lumitest.wine import Wine

RELAY_KEY = r"HKCU\Software\Wine\Debug"
RAMP_CALLS = "gdi32.SetDeviceGammaRamp;gdi32.GetDeviceGammaRamp"
SET_RAMP_CALL = "Call gdi32.SetDeviceGammaRamp"


def probe_exe():
    return require(tool_exe("gamma_probe"), "gamma_probe.exe")


def parse(stdout):
    """key=value lines, ticks as a list of (tick, level or None)."""
    values, ticks = {}, []
    for line in stdout.splitlines():
        fields = dict(f.split("=", 1) for f in line.split() if "=" in f)
        if "tick" in fields:
            level = fields["level"]
            ticks.append((int(fields["tick"]), None if level == "-" else int(level)))
        else:
            values.update(fields)
    values["ticks"] = ticks
    return values


def start_probe(wine, steps, out, env=None, stdin=subprocess.DEVNULL):
    """Output goes to a file, not a pipe: Wine services the probe may start
    would inherit a pipe and hold it open after the probe ended."""
    return subprocess.Popen(["wine", str(probe_exe()), *steps], env=env or wine.env,
                            stdin=stdin, stdout=out, stderr=subprocess.DEVNULL)


def run_probe(wine, *steps, env=None, timeout=60):
    """Runs the probe to its end; (parsed output, Wine's trace on stderr)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        result = subprocess.run(["wine", str(probe_exe()), *steps], env=env or wine.env,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                timeout=timeout)
        out.seek(0)
        err.seek(0)
        stdout, stderr = (f.read().decode("ascii", "replace") for f in (out, err))
    assert result.returncode == 0, stdout + stderr[-2000:]
    return parse(stdout), stderr


class PausedProbe:
    """The probe run step by step: at each "pause" step the test reads the
    display while the program still runs, then lets it go on."""

    def __init__(self, wine, steps, folder):
        self.path = folder / "probe.out"
        with open(self.path, "wb") as out:
            self.process = start_probe(wine, steps, out, stdin=subprocess.PIPE)
        self.pauses = 0

    def output(self):
        return self.path.read_text(errors="replace")

    def until_pause(self):
        self.pauses += 1
        wait_until(lambda: self.output().count("pause\n") >= self.pauses
                   or self.process.poll() is not None, timeout=30,
                   message=f"pause {self.pauses} of the probe")
        assert self.output().count("pause\n") >= self.pauses, self.output()

    def resume(self):
        self.process.stdin.write(b"\n")
        self.process.stdin.flush()

    def finish(self):
        self.process.stdin.close()
        assert self.process.wait(60) == 0
        return parse(self.output())

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


@pytest.fixture
def paused(wine, tmp_path):
    started = []

    def start(*steps):
        folder = tmp_path / str(len(started))
        folder.mkdir()
        started.append(PausedProbe(wine, steps, folder))
        return started[-1]

    yield start
    for probe in started:
        probe.kill()


@pytest.fixture
def relay(wine):
    """Wine's relay trace of the two ramp calls only: proof of whether a ramp
    was sent at all, even one the display would refuse (an all-zero ramp)."""
    wine.reg_add(RELAY_KEY, "RelayInclude", "REG_SZ", RAMP_CALLS)
    yield {**wine.env, "WINEDEBUG": "+relay"}
    wine.reg_delete(RELAY_KEY, "RelayInclude")


def distinct_base(wine, display):
    """Leaves level 70 of identity on the display, so that the next probe
    captures a base that is not identity, and returns it as read."""
    run_probe(wine, "apply=70")
    base = gamma.read_ramp(display)
    assert base != gamma.IDENTITY
    return base


def test_capture_succeeds_and_a_level_reaches_the_display(identity_ramp, wine, paused):
    probe = paused("apply=40", "pause")
    probe.until_pause()
    ramp = gamma.read_ramp(identity_ramp)
    assert gamma.shown(ramp) == gamma.shown(gamma.row(gamma.IDENTITY, 40))
    assert [channel[255] >> 8 for channel in ramp] == [62913 >> 8, 58981 >> 8, 52428 >> 8]
    probe.resume()
    out = probe.finish()
    assert (out["capture"], out["table"]) == ("1", "1")
    # Ending without Exit leaves the ramp on the display.
    assert gamma.shown(gamma.read_ramp(identity_ramp)) == gamma.shown(gamma.row(gamma.IDENTITY, 40))


def test_level_zero_and_restore_put_the_captured_base_back(identity_ramp, wine, paused):
    base = distinct_base(wine, identity_ramp)
    probe = paused("apply=40", "pause", "apply=0", "pause", "apply=100", "pause", "restore")
    probe.until_pause()
    # Every level is computed from the captured base, so attenuation compounds.
    assert gamma.shown(gamma.read_ramp(identity_ramp)) == gamma.shown(gamma.row(base, 40))
    probe.resume()
    probe.until_pause()
    assert gamma.read_ramp(identity_ramp) == base
    probe.resume()
    probe.until_pause()
    assert gamma.shown(gamma.read_ramp(identity_ramp)) == gamma.shown(gamma.row(base, 100))
    probe.resume()
    probe.finish()
    assert gamma.read_ramp(identity_ramp) == base


@pytest.mark.parametrize("saved, applied, ticks", [
    (40, list(range(2, 41, 2)) + [40], 22),
    (10, list(range(1, 11)) + [10], 12),     # a twentieth of 0 still advances
    (150, list(range(5, 101, 5)) + [100], 22),  # no row above 100
])
def test_fade_climbs_to_the_saved_level_on_the_display(identity_ramp, wine, tmp_path, saved,
                                                       applied, ticks):
    """The ramp is sampled from outside while the fade runs: every sample is
    the base or a level of the fade, never going down."""
    expected = {0: gamma.shown(gamma.IDENTITY)}
    expected.update({level: gamma.shown(gamma.row(gamma.IDENTITY, level)) for level in applied})
    output = tmp_path / "probe.out"
    with open(output, "wb") as out:
        process = start_probe(wine, [f"fade={saved}"], out)
    seen = []
    try:
        while process.poll() is None:
            sample = gamma.shown(gamma.read_ramp(identity_ramp))
            levels = [level for level, ramp in expected.items() if ramp == sample]
            assert levels, f"the display carried a ramp of no level of the fade to {saved}"
            seen.append(levels[0])
        out = parse(output.read_text())
    finally:
        if process.poll() is None:
            process.kill()
    assert process.returncode == 0
    assert seen == sorted(seen)
    assert out["ticks"][0] == (1, None)  # the first tick writes nothing
    assert [level for _, level in out["ticks"] if level is not None] == applied
    assert int(out["finished"]) == ticks
    assert gamma.shown(gamma.read_ramp(identity_ramp)) == expected[applied[-1]]


def test_relay_trace_sees_every_ramp_write(identity_ramp, wine, relay):
    """The positive control of the tests below."""
    out, trace = run_probe(wine, "apply=40", "apply=0", "restore", env=relay)
    assert out["capture"] == "1"
    assert trace.count(SET_RAMP_CALL) == 3


def test_failed_capture_leaves_the_display_untouched(identity_ramp, wine, relay):
    before = distinct_base(wine, identity_ramp)
    out, trace = run_probe(wine, "--fail-capture", "apply=40", "apply=0", "apply=100",
                           "fade=40", "restore", env=relay)
    assert (out["capture"], out["table"]) == ("0", "0")
    assert int(out["finished"]) == 22  # the fade still runs its course and ends
    assert trace.count(SET_RAMP_CALL) == 0
    assert gamma.read_ramp(identity_ramp) == before


def test_display_without_gamma_gets_no_table_and_no_write(wine, relay, tmp_path):
    with Xvfb(tmp_path) as plain:
        assert gamma.ramp_size(plain) is None
        env = {**relay, "DISPLAY": plain.name}
        out, trace = run_probe(wine, "apply=40", "fade=5", "restore", env=env)
    assert (out["capture"], out["table"]) == ("0", "0")
    assert int(out["finished"]) == 7
    assert "Call gdi32.GetDeviceGammaRamp" in trace
    assert trace.count(SET_RAMP_CALL) == 0


def xrandr(display, *args, check=True):
    subprocess.run(["xrandr", *args], env={"DISPLAY": display.name}, check=check,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)


@pytest.fixture
def two_displays(tmp_path):
    """A display of its own with a second output right of the first, and a
    Wine session of its own that starts after it (Wine reads the outputs when
    its session starts); its ramp calls are traced. The test's shared display
    is left alone: a Wine session that saw a second output keeps counting it
    after it is gone. Yields (Wine, relay environment, display)."""
    with start_xorg_dummy(tmp_path) as screen:
        two = Wine(tmp_path / "prefix", screen.name)
        try:
            xrandr(screen, "--addmode", "DUMMY1", "1024x768", check=False)
            xrandr(screen, "--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0")
            # A full query makes the server probe its outputs; Wine only asks
            # for the current state, which is stale until someone does.
            xrandr(screen, "--query")
            two.boot()
            two.reg_add(RELAY_KEY, "RelayInclude", "REG_SZ", RAMP_CALLS)
            # The new session's desktop lists the outputs shortly after its start.
            wait_until(lambda: run_probe(two)[0]["displays"] == "2", timeout=30,
                       message="Wine to see two displays")
            gamma.reset_identity(screen)
            yield two, {**two.env, "WINEDEBUG": "+relay"}, screen
        finally:
            two.shutdown()


def ramp_calls(trace, name):
    """The DC handed to each call of gdi32.<name>, in order."""
    return re.findall(rf"Call gdi32\.{name}\((\w+),", trace)


def test_two_displays_are_each_captured_and_tinted(two_displays):
    wine, relay, screen = two_displays
    out, trace = run_probe(wine, "apply=40", "apply=70", "restore", env=relay)
    assert (out["capture"], out["displays"]) == ("1", "2")
    reads = ramp_calls(trace, "GetDeviceGammaRamp")
    writes = ramp_calls(trace, "SetDeviceGammaRamp")
    assert len(reads) == 2 and len(set(reads)) == 2, reads
    # One write per display and level, through the DC held for each display.
    assert len(writes) == 6 and writes[0:2] == writes[2:4] == writes[4:6], writes
    assert set(writes) == set(reads)
    # X keeps one ramp for both outputs: the last write (the base) shows.
    assert gamma.read_ramp(screen) == gamma.IDENTITY


def test_a_refused_level_gives_the_strongest_accepted_and_one_notice(identity_ramp, wine, paused):
    probe = paused("--refuse-above=60", "apply=90", "pause", "apply=100", "pause", "apply=30")
    for _ in range(2):
        probe.until_pause()
        assert gamma.shown_level(identity_ramp) == 60
        probe.resume()
    out = probe.finish()
    assert (out["notices"], out["noticed"]) == ("1", "60")
    assert gamma.shown_level(identity_ramp) == 30


@pytest.mark.parametrize("how", ["crash", "terminate"])  # a fault; a C++ exception nobody catches
def test_a_crash_puts_the_base_ramp_back(identity_ramp, wine, how):
    base = distinct_base(wine, identity_ramp)
    with tempfile.TemporaryFile() as out:
        result = subprocess.run(["wine", str(probe_exe()), "apply=40", how], env=wine.env,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL,
                                timeout=60)
        out.seek(0)
        assert "table=1" in out.read().decode()
    assert result.returncode != 0  # the crash went on as a crash
    assert gamma.read_ramp(identity_ramp) == base
