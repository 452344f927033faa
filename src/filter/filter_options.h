// The screen filter's settings in conf.ini, read from their text.
#pragma once

#include <string>

// gammaCheck: seconds between checks that the displays still show our ramp.
// 0 (the default, and what anything but a plain number gives) is no check;
// values are limited to an hour.
constexpr int kMaxGammaCheckSeconds = 3600;
int GammaCheckSeconds(const std::string& text);

// hotkeys: "0" turns them off; missing or anything else keeps them on.
bool HotkeysWanted(const std::string& text);

// fullscreenPause: "1" leaves a display untinted while a full-screen window
// is in front of it; missing or anything else keeps the filter there.
bool FullScreenWatchWanted(const std::string& text);

// The level a hotkey step of `delta` gives from `level`, within 0..100; a
// level outside that range (a saved 1000) steps from the nearer end.
int SteppedLevel(int level, int delta);
