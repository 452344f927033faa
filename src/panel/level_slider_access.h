// The level slider as a screen reader sees it: a slider named "过滤度"
// ("Filter strength") whose value is the knob's level ("40%"); setting the
// value moves the knob as a key does, so the level follows the same way.
#pragma once
#include "widgets/accessible.h"
#include "widgets/bitmap_slider.h"

namespace panel {

class LevelSliderSource : public widgets::AccessibleSource {
public:
    explicit LevelSliderSource(widgets::CBitmapSlider& slider) : slider_(slider) {}
    long Role() const override { return ROLE_SYSTEM_SLIDER; }
    std::wstring Name() const override;
    std::wstring Value() const override;
    bool SetValue(const std::wstring& text) override;

private:
    widgets::CBitmapSlider& slider_;
};

}  // namespace panel
