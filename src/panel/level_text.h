// The level as a screen reader reads and sets it: "40%".
#pragma once
#include <optional>
#include <string>

namespace panel {

std::u16string LevelText(int level);
// A whole number 0..100, with or without a "%" after it, spaces around
// allowed; nothing for any other text.
std::optional<int> ParseLevelText(const std::u16string& text);

// The knob angle at which the slider reads `level` (0..100) back: the
// restoring angle rounds some levels down (75 would read as 74), so the
// next angles up are taken until one reads as the level.
int AngleReadingAsLevel(int level);

}  // namespace panel
