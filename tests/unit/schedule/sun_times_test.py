#!/usr/bin/python3
"""The program's sunrises and sunsets (sun_times_cli, the path given as the
first argument) against PyEphem: for a table of places and dates within two
minutes, no event where the sun neither rises nor sets, and over a year at
high latitudes the night plan's level, looked at only when the plan asks
(as the program's timer does), follows the sun itself.

The sun's state is the altitude of its centre, without refraction, against
-0.833 degrees (the allowance for refraction and the sun's radius)."""
import bisect
import calendar
import datetime
import math
import subprocess
import sys
import unittest

import ephem

CLI = sys.argv.pop(1) if len(sys.argv) > 1 else "sun_times_cli"

HORIZON = -0.833
TOLERANCE_MINUTES = 2.0
DAY_LEVEL, NIGHT_LEVEL = 0, 100  # the levels the CLI's plan uses
MINUTE, HOUR, DAY = 60, 3600, 86400

# name, latitude, longitude, date
PLACES = [
    ("equator, March equinox", 0.0, 0.0, (2026, 3, 20)),
    ("equator, September equinox", 0.0, -78.5, (2026, 9, 23)),
    ("Beijing, summer", 39.9042, 116.4074, (2026, 6, 21)),
    ("Beijing, winter", 39.9042, 116.4074, (2026, 12, 21)),
    ("Sydney, winter", -33.8688, 151.2093, (2026, 6, 21)),
    ("Sydney, summer", -33.8688, 151.2093, (2026, 12, 21)),
    ("Reykjavik, June", 64.1466, -21.9426, (2026, 6, 10)),
    ("Reykjavik, December", 64.1466, -21.9426, (2026, 12, 10)),
    ("Reykjavik, March", 64.1466, -21.9426, (2026, 3, 1)),
    ("Tromso, early May", 69.6492, 18.9553, (2026, 5, 5)),
    ("Tromso, late January", 69.6492, 18.9553, (2026, 1, 28)),
    ("date line, east", -17.7134, 179.9, (2026, 1, 15)),
    ("date line, west", -13.8333, -179.9, (2026, 7, 15)),
    ("Wellington", -41.2865, 174.7762, (2026, 4, 5)),
]
POLAR = [
    ("Tromso, June", 69.6492, 18.9553, (2026, 6, 21), "polar-day"),
    ("Tromso, December", 69.6492, 18.9553, (2026, 12, 21), "polar-night"),
    ("Svalbard, April's end", 78.2232, 15.6267, (2026, 4, 30), "polar-day"),
    ("south pole, June", -90.0, 0.0, (2026, 6, 21), "polar-night"),
    ("Antarctic station, December", -77.85, 166.67, (2026, 12, 21), "polar-day"),
]
# Every day of 2026 at these places: 60 to 85 degrees north and south, and
# the places where a day-by-day plan went wrong.
GRID = [(sign * lat, lon) for lat, lon in ((60, 24.9), (65, -147.7), (70, 95.0), (75, -40.0), (80, 58.0),
                                           (85, 160.0)) for sign in (1, -1)]
GRID += [(69.65, 18.96), (78.22, 15.63), (71.0, 25.8), (-77.85, 166.67)]
YEAR_START = calendar.timegm((2026, 1, 1, 0, 0, 0))
YEAR_END = calendar.timegm((2027, 1, 1, 0, 0, 0))
TRANSITIONS = (0, 30)  # minutes
# The ephemeris is sampled this often, finer near a culmination close to
# the horizon, and each change is then found to the second.
SAMPLE = 30 * MINUTE
FINE = MINUTE
NEAR_HORIZON = 0.3  # degrees


def request(lines):
    """Sends the requests to the CLI; one list of answer lines for each."""
    out = subprocess.run([CLI], input="".join(line + "\n" for line in lines), capture_output=True, text=True,
                         check=True).stdout.splitlines()
    answers, current = [], []
    for line in out:
        if line == "end":
            answers.append(current)
            current = []
        else:
            current.append(line.split())
    assert len(answers) == len(lines), out[-5:]
    return answers


class Sky:
    """The sun's altitude at one place from the ephemeris."""

    def __init__(self, lat, lon):
        self.observer = ephem.Observer()
        self.observer.lat, self.observer.lon = str(lat), str(lon)
        self.observer.pressure = 0
        self.sun = ephem.Sun()
        self.epoch = ephem.Date(datetime.datetime(1970, 1, 1))

    def altitude(self, t):
        self.observer.date = self.epoch + t / DAY
        self.sun.compute(self.observer)
        return math.degrees(self.sun.alt)

    def up(self, t):
        return self.altitude(t) >= HORIZON

    def changes(self, start, end):
        """The sun's state at `start` and the moments it changes up to `end`."""
        times = list(range(start, end + 1, SAMPLE))
        alts = [self.altitude(t) for t in times]
        ups = [a >= HORIZON for a in alts]
        changes = []
        for i in range(1, len(times)):
            a, b = times[i - 1], times[i]
            if ups[i] != ups[i - 1]:
                changes.append(self.crossing(a, b, ups[i]))
            # A brief dip below (or rise above) the horizon between samples.
            elif 0 < i < len(times) - 1 and ups[i + 1] == ups[i] and abs(alts[i] - HORIZON) < NEAR_HORIZON:
                if (alts[i] - alts[i - 1]) * (alts[i + 1] - alts[i]) <= 0:
                    changes.extend(self.fine(a, times[i + 1], ups[i]))
        return ups[0], sorted(set(changes))

    def fine(self, start, end, state):
        found, previous, state_before = [], start, state
        for t in range(start + FINE, end + 1, FINE):
            up = self.up(t)
            if up != state_before:
                found.append(self.crossing(previous, t, up))
                state_before = up
            previous = t
        return found

    def crossing(self, a, b, up_at_b):
        while b - a > 1:
            m = (a + b) // 2
            if self.up(m) == up_at_b:
                b = m
            else:
                a = m
        return b


def longest_disagreement(sun_up, sun_changes, plan, start, end):
    """The longest stretch in which the plan gives the day level while the
    sun is down or the night level while it is up (levels in between are a
    transition, which gives neither), with its start and the plan's level."""
    cuts = sorted(set([start, end] + sun_changes + [t for t, _ in plan]))
    plan_times = [t for t, _ in plan]
    longest, run_start, run_level = (0, start, None), None, None
    for a in cuts:
        up = sun_up != (bisect.bisect_right(sun_changes, a) % 2 == 1)
        level = plan[bisect.bisect_right(plan_times, a) - 1][1]
        wrong = level == (NIGHT_LEVEL if up else DAY_LEVEL)
        if run_start is not None and (not wrong or a >= end):
            longest = max(longest, (a - run_start, run_start, run_level))
            run_start = None
        if wrong and run_start is None and a < end:
            run_start, run_level = a, level
    return longest


def ephem_events(lat, lon, date):
    """Sunrise and sunset around the place's solar noon of that UTC date, in
    seconds since 1970: the sun's upper limb at the horizon with the
    standard 34' of refraction."""
    observer = ephem.Observer()
    observer.lat, observer.lon = str(lat), str(lon)
    observer.pressure = 0
    observer.horizon = "-0:34"
    noon = datetime.datetime(*date) + datetime.timedelta(minutes=720 - 4 * lon)
    observer.date = ephem.Date(noon)
    sun = ephem.Sun()
    return [calendar.timegm(t.datetime().timetuple()) + t.datetime().microsecond / 1e6
            for t in (observer.previous_rising(sun), observer.next_setting(sun))]


def solar_day(lon, date):
    noon = calendar.timegm(date + (12, 0, 0)) - int(4 * lon * MINUTE)
    return noon - 12 * HOUR, noon + 12 * HOUR


class SunTimes(unittest.TestCase):
    def test_times_agree_with_the_ephemeris(self):
        answers = request([f"events {lat} {lon} {a} {b}" for _, lat, lon, date in PLACES
                           for a, b in [solar_day(lon, date)]])
        for (name, lat, lon, date), events in zip(PLACES, answers):
            with self.subTest(name):
                self.assertEqual([kind for kind, _ in events], ["rise", "set"], events)
                for (kind, mine), theirs in zip(events, ephem_events(lat, lon, date)):
                    self.assertLess(abs(int(mine) - theirs) / MINUTE, TOLERANCE_MINUTES,
                                    f"{kind}: ours {int(mine)}, ephem {theirs:.0f}")

    def test_no_event_while_the_sun_neither_rises_nor_sets(self):
        answers = request([f"events {lat} {lon} {a} {b}" for _, lat, lon, date, _ in POLAR
                           for a, b in [solar_day(lon, date)]])
        for (name, lat, lon, date, kind), events in zip(POLAR, answers):
            with self.subTest(name):
                self.assertEqual(events, [])
                observer = ephem.Observer()
                observer.lat, observer.lon, observer.pressure, observer.horizon = str(lat), str(lon), 0, "-0:34"
                observer.date = ephem.Date(datetime.datetime(*date, 12))
                error = ephem.AlwaysUpError if kind == "polar-day" else ephem.NeverUpError
                with self.assertRaises(error):
                    observer.next_rising(ephem.Sun())

    def test_the_plan_follows_the_sun_for_a_year_at_high_latitudes(self):
        """Outside its transitions the plan's night and day are the sun's, to
        within the transition's half width plus two minutes; with a
        transition of 0 that is the sun's own events to two minutes."""
        cli = subprocess.Popen([CLI], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        requests = [f"walk {lat} {lon} {YEAR_START} {YEAR_END} {tr}" for lat, lon in GRID for tr in TRANSITIONS]
        cli.stdin.write("".join(r + "\n" for r in requests))
        cli.stdin.close()
        # The ephemeris is sampled while the plans are walked.
        skies = [Sky(lat, lon).changes(YEAR_START, YEAR_END) for lat, lon in GRID]
        walks, current = [], []
        with cli.stdout:
            for line in cli.stdout:
                if line.strip() == "end":
                    walks.append(current)
                    current = []
                else:
                    self.assertNotIn("stuck", line)
                    t, level = line.split()
                    current.append((int(t), int(level)))
        self.assertEqual(cli.wait(), 0)
        self.assertEqual(len(walks), len(requests))

        longest = {}
        for i, (lat, lon) in enumerate(GRID):
            sun_up, sun_changes = skies[i]
            for j, transition in enumerate(TRANSITIONS):
                plan = walks[i * len(TRANSITIONS) + j]
                length, at, level = longest_disagreement(sun_up, sun_changes, plan, YEAR_START, YEAR_END)
                when = datetime.datetime.utcfromtimestamp(at).strftime("%Y-%m-%d %H:%M:%S")
                line = f"{lat:+.2f} {lon:+.2f}: {length / MINUTE:.1f} min from {when} UTC (plan {level})"
                longest[transition] = max(longest.get(transition, (0, "none at all")), (length, line))
                with self.subTest(lat=lat, lon=lon, transition=transition):
                    allowed = transition * MINUTE / 2 + TOLERANCE_MINUTES * MINUTE
                    self.assertLessEqual(length, allowed, line)
        for transition, (_, line) in sorted(longest.items()):
            print(f"\nlongest disagreement with the sun, transition {transition}: {line}", file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
