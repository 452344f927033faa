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

// How much of the executable's UTF-16 path is its folder: up to and
// including the last backslash, 0 when there is none (the current folder).
// The split is made on the wide path because in double-byte code pages the
// second byte of many characters is 0x5C, a backslash (誠 is D5 5C and 謀
// D6 5C in code page 936).
std::size_t FolderLength(std::u16string_view exePath);

// The settings file's path in `folder` (narrow text, empty or ending in a
// backslash), or nothing when it would not fit the path buffer.
std::optional<std::string> ConfPathIn(std::string_view folder);

}  // namespace settings
