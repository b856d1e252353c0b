/*
 * Resolves the config folder with files::xdgFolder, then has files::makeFolders make it; either
 * failing yields nil.
 */
#include "platform/files/SpecialFolder.h"

#include "platform/files/FileSystem.h"

namespace platform::SpecialFolder {

std::optional<FolderItem> Preferences()
{
    const auto path = files::xdgFolder("XDG_CONFIG_HOME", ".config");
    if (!path || !files::makeFolders(*path))
        return std::nullopt;
    return FolderItem(*path);
}

} // namespace platform::SpecialFolder
