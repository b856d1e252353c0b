/*
 * Removes an item, either by moving it to the trash through its enclosing folder or by unlinking
 * its entry; an item whose target is missing raises ENOENT.
 */
#include "platform/files/FolderItem.h"

#include "platform/files/FileSystem.h"
#include "platform/files/Trash.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void FolderItem::Remove()
{
    const auto folder = entryFolder();
    // Without an enclosing folder there is nothing to trash it from: EBUSY.
    if (missingTarget_ || !folder)
        files::raise(missingTarget_ ? ENOENT : EBUSY, path_);
    files::moveToTrash(files::reached(*folder), Name(), heldIdentity());
}

void FolderItem::Delete()
{
    if (missingTarget_)
        files::raise(ENOENT, path_);
    // unlink never removes a folder, whatever it holds.
    if (::unlink(entryPath().reach.c_str()) != 0)
        files::raise(errno, path_);
}

} // namespace platform
