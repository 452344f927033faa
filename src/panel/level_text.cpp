/*
 * Converts a filter level to the text a screen reader reads ("40%") and back, and finds the knob
 * angle at which a level reads back unchanged, using the angle and level mapping of the level
 * slider.
 */
#include "panel/level_text.h"

#include "panel/level_mapping.h"

namespace panel {
namespace {

constexpr int kMaxLevel = 100;

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t';
}

}  // namespace

std::u16string LevelText(int level)
{
    std::u16string text;
    for (char c : std::to_string(level)) text.push_back(static_cast<char16_t>(c));
    return text + u"%";
}

std::optional<int> ParseLevelText(const std::u16string& text)
{
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && IsSpace(text[i])) ++i;
    int level = 0;
    std::size_t digits = 0;
    for (; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
        level = level * 10 + (text[i] - u'0');
        // Stops as soon as the value passes 100, so "101" gives nothing at its third digit and a
        // long run of digits cannot overflow.
        if (level > kMaxLevel) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    while (i < end && IsSpace(text[i])) ++i;
    // At most one "%" is taken, so " 40 % " gives 40 but "40%%" gives nothing.
    if (i < end && text[i] == u'%') ++i;
    while (i < end && IsSpace(text[i])) ++i;
    if (i != end) return std::nullopt;
    return level;
}

int AngleReadingAsLevel(int level)
{
    const int first = AngleFromLevel(level);
    // If no angle up to kMaxAngle reads as the level, the first angle is returned.
    for (int angle = first; angle <= kMaxAngle; ++angle)
        if (LevelFromAngle(angle) == level) return angle;
    return first;
}

}  // namespace panel
