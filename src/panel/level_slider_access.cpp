/*
 * Gives the level slider a name and a text value: the value is the knob angle's level written as
 * text, and text set back is parsed and moves the knob as the user would.
 */
#include "panel/level_slider_access.h"

#include "framework/resource_language.h"
#include "panel/level_mapping.h"
#include "panel/level_text.h"
#include "resource.h"

namespace panel {

std::wstring LevelSliderSource::Name() const
{
    return fw::LoadText(IDS_SLIDER_NAME);
}

std::wstring LevelSliderSource::Value() const
{
    const std::u16string text = LevelText(LevelFromAngle(slider_.GetPos()));
    return std::wstring(text.begin(), text.end());
}

bool LevelSliderSource::SetValue(const std::wstring& text)
{
    const auto level = ParseLevelText(std::u16string(text.begin(), text.end()));
    // Text that does not parse leaves the knob where it is.
    if (!level) return false;
    slider_.MoveAsUser(AngleReadingAsLevel(*level));
    return true;
}

}  // namespace panel
