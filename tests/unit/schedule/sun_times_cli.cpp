// Answers a test that holds the sun times and the night plan against an
// independent ephemeris. One request a line on standard input:
//
//   events LAT LON FROM TO             sunrises and sunsets from FROM to TO
//                                      (seconds since 1970 UTC): "rise T" or
//                                      "set T" lines
//   walk LAT LON FROM TO TRANSITION    the plan's level from FROM to TO,
//                                      looked at only when the plan asks for
//                                      it (as the program's timer does):
//                                      "T LEVEL" at each change, day level 0,
//                                      night level 100
//
// Each answer ends with a line "end".
#include <cstdio>
#include <cstring>

#include "schedule/night_plan.h"

namespace {

void Events(schedule::Place place, schedule::Seconds from, schedule::Seconds to)
{
    for (const schedule::SunEvent& e : schedule::SunEvents(place, from, to))
        std::printf("%s %lld\n", e.rises ? "rise" : "set", static_cast<long long>(e.at));
}

void Walk(schedule::Place place, schedule::Seconds from, schedule::Seconds to, int transition)
{
    schedule::Settings s;
    s.on = true;
    s.place = place;
    s.dayLevel = 0;
    s.nightLevel = 100;
    s.transition = transition;
    const schedule::TimeZone utc = schedule::TimeZone::Fixed(0);
    int shown = -1;
    for (schedule::Seconds now = from; now < to;) {
        const schedule::Plan plan = schedule::PlanAt(s, now, utc);
        if (plan.level != shown) std::printf("%lld %d\n", static_cast<long long>(now), plan.level);
        shown = plan.level;
        if (plan.nextChange <= now) {
            std::printf("stuck %lld\n", static_cast<long long>(now));
            break;
        }
        now = plan.nextChange;
    }
}

}  // namespace

int main()
{
    char command[16] = {};
    double latitude = 0, longitude = 0;
    long long from = 0, to = 0;
    while (std::scanf("%15s %lf %lf %lld %lld", command, &latitude, &longitude, &from, &to) == 5) {
        int transition = 0;
        if (std::strcmp(command, "walk") == 0 && std::scanf("%d", &transition) == 1)
            Walk({latitude, longitude}, from, to, transition);
        else if (std::strcmp(command, "events") == 0)
            Events({latitude, longitude}, from, to);
        std::puts("end");
        std::fflush(stdout);
    }
    return 0;
}
