#include "schedule/sun_times.h"

#include <cmath>

namespace schedule {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kZenithDegrees = 90.833;
constexpr double kJulianDayOfUnixEpoch = 2440587.5;
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kMinutesPerDay = 1440.0;
constexpr double kMinutesPerDegree = 4.0;  // the earth turns a degree in four minutes
// Each event is computed again with the sun's position at the time found.
constexpr int kRefinements = 3;

double Radians(double degrees) { return degrees * kPi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / kPi; }

struct SunPosition {
    double declination;       // radians
    double equationOfTime;    // minutes, apparent minus mean solar time
};

// The sun's apparent position at a Julian day, in the form of the usual
// almanac series in Julian centuries from J2000.
SunPosition PositionAt(double julianDay)
{
    const double t = (julianDay - kJ2000) / kDaysPerCentury;
    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double m = Radians(meanAnomaly);
    const double centre = std::sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          std::sin(2 * m) * (0.019993 - 0.000101 * t) + std::sin(3 * m) * 0.000289;
    const double omega = Radians(125.04 - 1934.136 * t);
    const double apparentLongitude = Radians(meanLongitude + centre - 0.00569 - 0.00478 * std::sin(omega));
    const double meanObliquity = 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliquity = Radians(meanObliquity + 0.00256 * std::cos(omega));

    const double l0 = Radians(meanLongitude);
    const double y = std::pow(std::tan(obliquity / 2), 2);
    const double e = eccentricity;
    const double equation = y * std::sin(2 * l0) - 2 * e * std::sin(m) + 4 * e * y * std::sin(m) * std::cos(2 * l0) -
                            0.5 * y * y * std::sin(4 * l0) - 1.25 * e * e * std::sin(2 * m);
    return {std::asin(std::sin(obliquity) * std::sin(apparentLongitude)), kMinutesPerDegree * Degrees(equation)};
}

// Cosine of the hour angle at which the sun's centre stands at the zenith
// distance; above 1 it never rises, below -1 it never sets.
double CosHourAngle(double latitude, double declination)
{
    const double phi = Radians(latitude);
    return (std::cos(Radians(kZenithDegrees)) - std::sin(phi) * std::sin(declination)) /
           (std::cos(phi) * std::cos(declination));
}

double JulianDay(std::int64_t days, double utcMinutes)
{
    return kJulianDayOfUnixEpoch + static_cast<double>(days) + utcMinutes / kMinutesPerDay;
}

// Minutes from 00:00 UTC of day `days` of the sunrise (sign -1) or the
// sunset (+1) nearest to `estimate`.
double EventMinutes(Place place, std::int64_t days, double estimate, int sign)
{
    double minutes = estimate;
    for (int i = 0; i < kRefinements; ++i) {
        const SunPosition sun = PositionAt(JulianDay(days, minutes));
        const double c = CosHourAngle(place.latitude, sun.declination);
        // Near the edge of a polar day the refined position may just miss
        // the horizon; the sun then grazes it at the hour angle's limit.
        const double hourAngle = Degrees(std::acos(std::fmax(-1.0, std::fmin(1.0, c))));
        minutes = kMinutesPerDay / 2 - kMinutesPerDegree * (place.longitude - sign * hourAngle) - sun.equationOfTime;
    }
    return minutes;
}

}  // namespace

// Days from civil dates: the usual era-based conversion (400-year eras of
// 146097 days, years starting in March so that leap days come last).
std::int64_t DaysFromCivil(CivilDate date)
{
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = (date.month + 9) % 12;
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(std::int64_t days)
{
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

SunTimes SunTimesFor(Place place, CivilDate date)
{
    const std::int64_t days = DaysFromCivil(date);
    const double solarNoon = kMinutesPerDay / 2 - kMinutesPerDegree * place.longitude;
    const double c = CosHourAngle(place.latitude, PositionAt(JulianDay(days, solarNoon)).declination);
    if (!(c <= 1.0)) return {SunDay::kPolarNight, 0, 0};
    if (c < -1.0) return {SunDay::kPolarDay, 0, 0};
    const double halfDay = kMinutesPerDegree * Degrees(std::acos(c));
    return {SunDay::kRisesAndSets, EventMinutes(place, days, solarNoon - halfDay, -1),
            EventMinutes(place, days, solarNoon + halfDay, +1)};
}

}  // namespace schedule
