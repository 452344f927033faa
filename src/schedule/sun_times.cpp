#include "schedule/sun_times.h"

#include <cmath>

namespace schedule {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kJulianDayOfUnixEpoch = 2440587.5;
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kMinutesPerDegree = 4.0;  // the earth turns a degree in four minutes
constexpr double kSolarParallaxDegrees = 8.794 / 3600;
// The sun culminates (highest at the hour angle 0, lowest at 180 degrees)
// every half day of true solar time.
constexpr double kCulminationMinutes = 720.0;
// The equation of time stays within this many minutes.
constexpr double kMostEquationOfTime = 20.0;
// The altitude at the hour angle 0 or 180 degrees misses the day's true
// highest or lowest by a little while the declination moves; nearer the
// horizon than this, the true one is looked for, this far either side.
constexpr double kNearHorizonDegrees = 0.05;
constexpr Seconds kExtremumSearch = 2 * kSecondsPerHour;
// Events are found to within a second.
constexpr Seconds kPrecision = 1;
constexpr int kMostIterations = 60;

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

double JulianDay(Seconds at)
{
    return kJulianDayOfUnixEpoch + static_cast<double>(at) / static_cast<double>(kSecondsPerDay);
}

// The altitude minus the horizon's, in degrees: up when not negative.
double AboveHorizon(Place place, Seconds at) { return SunAltitude(place, at) - kHorizonDegrees; }

// True solar time in minutes since the epoch's first midnight at the
// place, which grows by 720 from one culmination to the next.
double SolarMinutes(Place place, Seconds at)
{
    const SunPosition sun = PositionAt(JulianDay(at));
    return static_cast<double>(at) / kSecondsPerMinute + kMinutesPerDegree * place.longitude + sun.equationOfTime;
}

// The moment of culmination `n`: odd ones are the highest (solar noon),
// even ones the lowest (solar midnight).
Seconds Culmination(Place place, std::int64_t n)
{
    double minutes = kCulminationMinutes * static_cast<double>(n) - kMinutesPerDegree * place.longitude;
    for (int i = 0; i < 2; ++i) {
        const Seconds at = static_cast<Seconds>(std::llround(minutes * kSecondsPerMinute));
        minutes = kCulminationMinutes * static_cast<double>(n) - kMinutesPerDegree * place.longitude -
                  PositionAt(JulianDay(at)).equationOfTime;
    }
    return static_cast<Seconds>(std::llround(minutes * kSecondsPerMinute));
}

// The highest (sign +1) or lowest (-1) altitude within the search span
// around `around`, by golden-section search.
Seconds Extremum(Place place, Seconds around, int sign)
{
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = static_cast<double>(around - kExtremumSearch);
    double b = static_cast<double>(around + kExtremumSearch);
    const auto value = [&](double t) { return sign * AboveHorizon(place, static_cast<Seconds>(std::llround(t))); };
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = value(c), fd = value(d);
    for (int i = 0; i < kMostIterations && b - a > kPrecision; ++i) {
        if (fc > fd) {
            b = d, d = c, fd = fc;
            c = b - ratio * (b - a), fc = value(c);
        } else {
            a = c, c = d, fc = fd;
            d = a + ratio * (b - a), fd = value(d);
        }
    }
    return static_cast<Seconds>(std::llround((a + b) / 2));
}

// The first moment in (a, b] at which the sun is up as it is at `b`, for a
// span in which it rises or sets once: regula falsi (Illinois), then
// halving to the second.
Seconds Crossing(Place place, Seconds a, Seconds b)
{
    double fa = AboveHorizon(place, a), fb = AboveHorizon(place, b);
    const bool upAtB = fb >= 0;
    int side = 0;
    for (int i = 0; i < kMostIterations && b - a > kPrecision; ++i) {
        Seconds t = a + static_cast<Seconds>(std::llround(fa / (fa - fb) * static_cast<double>(b - a)));
        if (t <= a || t >= b) t = a + (b - a) / 2;
        const double ft = AboveHorizon(place, t);
        if ((ft >= 0) == upAtB) {
            b = t, fb = ft;
            if (side == -1) fa /= 2;
            side = -1;
        } else {
            a = t, fa = ft;
            if (side == +1) fb /= 2;
            side = +1;
        }
    }
    return b;
}

}  // namespace

double SunAltitude(Place place, Seconds at)
{
    const SunPosition sun = PositionAt(JulianDay(at));
    const Seconds ofDay = at - FloorDiv(at, kSecondsPerDay) * kSecondsPerDay;
    const double trueSolarMinutes = static_cast<double>(ofDay) / kSecondsPerMinute +
                                    kMinutesPerDegree * place.longitude + sun.equationOfTime;
    const double hourAngle = Radians(trueSolarMinutes / kMinutesPerDegree - 180.0);
    const double phi = Radians(place.latitude);
    const double sine = std::sin(phi) * std::sin(sun.declination) +
                        std::cos(phi) * std::cos(sun.declination) * std::cos(hourAngle);
    const double altitude = Degrees(std::asin(std::fmax(-1.0, std::fmin(1.0, sine))));
    // Seen from the earth's surface rather than its centre, the sun stands
    // lower by its parallax.
    return altitude - kSolarParallaxDegrees * std::cos(Radians(altitude));
}

bool SunIsUp(Place place, Seconds at) { return AboveHorizon(place, at) >= 0; }

// Between one culmination and the next the altitude only rises or only
// falls, so it crosses the horizon at most once. Where a culmination lies
// close to the horizon, the day's true highest or lowest moment takes its
// place, so that a sun that dips below the horizon for a few minutes is not
// missed, and one that only touches it does not set.
std::vector<SunEvent> SunEvents(Place place, Seconds from, Seconds to)
{
    std::vector<SunEvent> events;
    if (from >= to) return events;
    const auto culminationNear = [&](Seconds at, int side) {
        const double minutes = SolarMinutes(place, at) + side * kMostEquationOfTime;
        return static_cast<std::int64_t>(std::floor(minutes / kCulminationMinutes)) + side;
    };
    const std::int64_t first = culminationNear(from, -1);
    const std::int64_t last = culminationNear(to, +1);
    Seconds previous = 0;
    bool previousUp = false;
    for (std::int64_t n = first; n <= last; ++n) {
        Seconds at = Culmination(place, n);
        const int sign = (n % 2 != 0) ? +1 : -1;  // highest, or lowest
        const double above = AboveHorizon(place, at);
        if (std::fabs(above) < kNearHorizonDegrees && (above >= 0) != (sign > 0)) {
            const Seconds truly = Extremum(place, at, sign);
            if ((AboveHorizon(place, truly) >= 0) == (sign > 0)) at = truly;
        }
        const bool up = SunIsUp(place, at);
        if (n != first && up != previousUp) {
            const Seconds event = Crossing(place, previous, at);
            if (event >= from && event < to) events.push_back({event, up});
        }
        previous = at;
        previousUp = up;
    }
    return events;
}

}  // namespace schedule
