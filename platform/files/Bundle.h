#pragma once

#include "platform/base/Seam.h"
#include "platform/files/FolderItem.h"

#include <optional>
#include <string>

namespace platform {

// The running executable; nil when it cannot be found. Tests may stand another in.
std::optional<FolderItem> ExecutableFile();
Seam<std::optional<FolderItem>()>& executableFileSeam();

// The application bundle that the executable lies in:
//     <name>.app/Contents/MacOS/<executable>
//     <name>.app/Contents/Resources/<resources>
// Each call asks the file system anew. Where the executable, or a folder on the way from it, is
// missing, NilObjectException.

// The bundle folder, three folders above the executable.
FolderItem bundleFolder();

// The item of that name in the Resources folder, links followed; it need not exist.
// NilObjectException also for a name that cannot name an item of a folder.
FolderItem bundleResource(const std::string& fileName);

} // namespace platform
