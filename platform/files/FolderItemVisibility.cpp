/*
 * Reports and changes whether an item is shown, as file managers decide it. A name starting with
 * "." is always hidden; any other is hidden when the enclosing folder's ".hidden" list names it.
 * setVisible edits that list, so it refuses a dot name and any name the list cannot hold.
 */
#include "platform/files/FolderItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/HiddenList.h"

#include <cerrno>

namespace platform {

bool FolderItem::Visible() const
{
    const std::string name = Name();
    if (name.starts_with('.'))
        return false;
    const auto folder = entryFolder();
    // An item without an enclosing folder has no list to be hidden by.
    if (!folder)
        return true;
    try {
        return !files::HiddenList(files::reached(*folder)).contains(name);
    } catch (const IOException& error) {
        // A list this account may not read hides nothing from it.
        if (error.ErrorNumber == EACCES)
            return true;
        throw;
    }
}

void FolderItem::setVisible(bool visible)
{
    // An item already as asked leaves the list unwritten.
    if (Visible() == visible)
        return;
    const std::string name = Name();
    if (name.starts_with('.'))
        throw IOException("\"" + name
                + "\" cannot be made visible: a name that begins with \".\" is always hidden.",
            EINVAL);
    const auto folder = entryFolder();
    if (!folder || !files::HiddenList::canHold(name))
        throw IOException(
            "\"" + name + "\" cannot be hidden: its name cannot be listed in \".hidden\".", EINVAL);
    files::HiddenList hidden(files::reached(*folder));
    if (visible)
        hidden.remove(name);
    else
        hidden.add(name);
}

} // namespace platform
