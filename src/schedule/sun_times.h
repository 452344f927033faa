// Sunrise and sunset for a place: the moments the sun's centre crosses the
// altitude of -0.833 degrees (the usual allowance for refraction and the
// sun's radius), from the standard low-precision solar position (the sun's
// declination and the equation of time). Near the poles a day may have a
// sunrise only, a sunset only, both or neither; a sun that only touches
// that altitude neither sets nor rises.
#pragma once

#include <vector>

#include "schedule/calendar.h"

namespace schedule {

// Degrees: latitude north positive, longitude east positive.
struct Place {
    double latitude;
    double longitude;
};

constexpr double kHorizonDegrees = -0.833;

// The altitude of the sun's centre at `at` as seen from the place (the
// earth's surface), in degrees, without refraction.
double SunAltitude(Place place, Seconds at);
// Day: the sun's centre at or above the horizon altitude.
bool SunIsUp(Place place, Seconds at);

struct SunEvent {
    Seconds at;
    bool rises;  // sunrise; otherwise sunset
};

// Sunrises and sunsets from `from` (inclusive) to `to` (exclusive), in
// order; they alternate. Good to about a minute away from the poles.
std::vector<SunEvent> SunEvents(Place place, Seconds from, Seconds to);

}  // namespace schedule
