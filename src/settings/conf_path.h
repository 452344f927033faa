// Where the settings file lives: the executable's folder plus "conf.ini",
// within the 260-byte path buffers the settings code uses.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

constexpr std::size_t kPathBufferSize = 260;  // bytes, terminating zero included
constexpr std::string_view kConfFileName = "conf.ini";

// The settings file's path for an executable path, or nothing when the
// result would not fit the path buffer. A path without any backslash yields
// the bare file name (the current folder).
std::optional<std::string> ConfPathFor(std::string_view exePath);

}  // namespace settings
