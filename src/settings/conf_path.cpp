/*
 * Finds the executable's folder and appends the settings file name, within the path buffer.
 */
#include "settings/conf_path.h"

namespace settings {

std::size_t FolderLength(std::u16string_view exePath)
{
    const std::size_t slash = exePath.rfind(u'\\');
    return slash == std::u16string_view::npos ? 0 : slash + 1;
}

std::optional<std::string> ConfPathIn(std::string_view folder)
{
    std::string path(folder);
    path += kConfFileName;
    // Plus one for the terminating zero: 259 characters fit.
    if (path.size() + 1 > kPathBufferSize) return std::nullopt;
    return path;
}

}  // namespace settings
