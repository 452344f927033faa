#include "filter/fade.h"

#include <algorithm>

#include "filter/ramp_table.h"

namespace {

constexpr int kFadeSteps = 20;

}  // namespace

FadeTick CFadeIn::Step(int target)
{
    if (m_bFinished)
        return {std::nullopt, true};

    // Hand-edited profiles may hold any number; only table rows can be applied.
    target = std::clamp(target, kMinFilterLevel, kMaxFilterLevel);
    // Below 20 the twentieth is 0; a step of at least 1 still ends the fade.
    const int step = std::max(1, target / kFadeSteps);

    if (m_nFadeLevel <= target) {
        // The first tick stands at 0 and writes nothing.
        std::optional<int> level;
        if (m_nFadeLevel != 0)
            level = m_nFadeLevel;
        m_nFadeLevel += step;
        return {level, false};
    }
    m_bFinished = true;
    return {target, true};
}
