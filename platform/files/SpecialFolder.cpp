#include "platform/files/SpecialFolder.h"

#include "platform/files/FileSystem.h"

#include <cstdlib>

namespace platform::SpecialFolder {

namespace {

// The folder an environment variable names, when it names one by an absolute path.
std::optional<std::string> absolutePathIn(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

} // namespace

std::optional<FolderItem> Preferences()
{
    auto path = absolutePathIn("XDG_CONFIG_HOME");
    if (!path) {
        path = absolutePathIn("HOME");
        if (!path)
            return std::nullopt;
        *path += "/.config";
    }
    if (!files::makeFolders(*path))
        return std::nullopt;
    return FolderItem(*path);
}

} // namespace platform::SpecialFolder
