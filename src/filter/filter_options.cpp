#include "filter/filter_options.h"

#include <algorithm>
#include <cctype>

#include "filter/ramp_table.h"

int GammaCheckSeconds(const std::string& text)
{
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return 0;
    return std::min(std::stoi(text), kMaxGammaCheckSeconds);
}

bool HotkeysWanted(const std::string& text)
{
    return text != "0";
}

bool FullScreenWatchWanted(const std::string& text)
{
    return text == "1";
}

int SteppedLevel(int level, int delta)
{
    // The profile may hold any number; the display shows it limited to the
    // range, so the step starts from there. Wide arithmetic: no sum overflows.
    const long long shown = std::clamp(level, kMinFilterLevel, kMaxFilterLevel);
    return static_cast<int>(std::clamp<long long>(shown + delta, kMinFilterLevel, kMaxFilterLevel));
}
