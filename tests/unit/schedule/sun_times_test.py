#!/usr/bin/python3
"""Sunrise and sunset from the program's calculation (sun_times_cli, the
path given as the first argument) against PyEphem for a table of places and
dates, within two minutes; polar days and nights must be named as such."""
import datetime
import math
import subprocess
import sys
import unittest

import ephem

CLI = sys.argv.pop(1) if len(sys.argv) > 1 else "sun_times_cli"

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
TOLERANCE_MINUTES = 2.0


def program(rows):
    text = "".join(f"{lat} {lon} {y} {m} {d}\n" for lat, lon, (y, m, d) in rows)
    out = subprocess.run([CLI], input=text, capture_output=True, text=True, check=True).stdout
    return out.splitlines()


def ephem_events(lat, lon, date):
    """Sunrise and sunset around the place's solar noon of that UTC date, in
    minutes from its 00:00 UTC: the sun's upper limb at the horizon with the
    standard 34' of refraction, which is the 90.833 degree zenith."""
    observer = ephem.Observer()
    observer.lat, observer.lon = str(lat), str(lon)
    observer.pressure = 0
    observer.horizon = "-0:34"
    midnight = datetime.datetime(*date)
    noon = midnight + datetime.timedelta(minutes=720 - 4 * lon)
    observer.date = ephem.Date(noon)
    sun = ephem.Sun()
    rise = observer.previous_rising(sun).datetime()
    set_ = observer.next_setting(sun).datetime()
    return [(t - midnight).total_seconds() / 60 for t in (rise, set_)]


class SunTimes(unittest.TestCase):
    def test_times_agree_with_the_ephemeris(self):
        lines = program([(lat, lon, date) for _, lat, lon, date in PLACES])
        self.assertEqual(len(lines), len(PLACES))
        for (name, lat, lon, date), line in zip(PLACES, lines):
            with self.subTest(name):
                ours = [float(v) for v in line.split()]
                self.assertEqual(len(ours), 2, line)
                for which, mine, theirs in zip(("sunrise", "sunset"), ours, ephem_events(lat, lon, date)):
                    self.assertLess(abs(mine - theirs), TOLERANCE_MINUTES,
                                    f"{which}: ours {mine:.1f}, ephem {theirs:.1f} minutes")

    def test_polar_day_and_night_are_named(self):
        lines = program([(lat, lon, date) for _, lat, lon, date, _ in POLAR])
        for (name, lat, lon, date, kind), line in zip(POLAR, lines):
            with self.subTest(name):
                self.assertEqual(line, kind)
                # The ephemeris agrees that the sun neither rises nor sets.
                observer = ephem.Observer()
                observer.lat, observer.lon, observer.pressure, observer.horizon = str(lat), str(lon), 0, "-0:34"
                observer.date = ephem.Date(datetime.datetime(*date, 12))
                error = ephem.AlwaysUpError if kind == "polar-day" else ephem.NeverUpError
                with self.assertRaises(error):
                    observer.next_rising(ephem.Sun())


if __name__ == "__main__":
    unittest.main()
