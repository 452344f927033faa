// Sunrise and sunset for a place and a date, from the standard low-precision
// solar position (the sun's declination and the equation of time) and the
// usual zenith of 90.833 degrees, which allows for refraction and the sun's
// radius. Good to about a minute away from the poles.
#pragma once

#include <cstdint>

namespace schedule {

// Degrees: latitude north positive, longitude east positive.
struct Place {
    double latitude;
    double longitude;
};

struct CivilDate {
    int year, month, day;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(CivilDate date);
CivilDate CivilFromDays(std::int64_t days);

enum class SunDay { kRisesAndSets, kPolarDay, kPolarNight };

// The sun's day around the place's solar noon of `date`. Times are minutes
// from 00:00 UTC of `date`; far from Greenwich they may fall before 0 or
// after 1440. On a polar day or night both times are meaningless.
struct SunTimes {
    SunDay kind;
    double sunriseUtcMinutes;
    double sunsetUtcMinutes;
};

SunTimes SunTimesFor(Place place, CivilDate date);

}  // namespace schedule
