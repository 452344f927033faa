// Prints sunrise and sunset for each "latitude longitude year month day"
// line of standard input: "polar-day", "polar-night" or the two times in
// minutes from 00:00 UTC of that date. Lets a test hold the calculation
// against an independent ephemeris.
#include <cstdio>

#include "schedule/sun_times.h"

int main()
{
    double latitude = 0, longitude = 0;
    int year = 0, month = 0, day = 0;
    while (std::scanf("%lf %lf %d %d %d", &latitude, &longitude, &year, &month, &day) == 5) {
        const schedule::SunTimes sun = schedule::SunTimesFor({latitude, longitude}, {year, month, day});
        switch (sun.kind) {
        case schedule::SunDay::kPolarDay:   std::puts("polar-day"); break;
        case schedule::SunDay::kPolarNight: std::puts("polar-night"); break;
        case schedule::SunDay::kRisesAndSets:
            std::printf("%.3f %.3f\n", sun.sunriseUtcMinutes, sun.sunsetUtcMinutes);
            break;
        }
    }
    return 0;
}
