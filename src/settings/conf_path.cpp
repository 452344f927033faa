#include "settings/conf_path.h"

namespace settings {

std::optional<std::string> ConfPathFor(std::string_view exePath)
{
    const std::size_t slash = exePath.rfind('\\');
    std::string path(slash == std::string_view::npos ? std::string_view{} : exePath.substr(0, slash + 1));
    path += kConfFileName;
    if (path.size() + 1 > kPathBufferSize) return std::nullopt;
    return path;
}

}  // namespace settings
