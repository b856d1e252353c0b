#include "platform/files/FolderItem.h"

#include "platform/files/FileSystem.h"
#include "platform/files/Trash.h"

#include <cerrno>

namespace platform {

void FolderItem::Remove()
{
    const auto folder = Parent();
    if (missingTarget_ || !folder)
        files::raise(missingTarget_ ? ENOENT : EBUSY, path_);
    files::moveToTrash(path_);
}

} // namespace platform
