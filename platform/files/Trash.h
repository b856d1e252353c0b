#pragma once

#include "platform/files/FileSystem.h"

#include <optional>
#include <string>

namespace platform::files {

// Moves the entry `name` of `folder` (the entry itself, a link too) into a desktop trash (the
// freedesktop layout, as file managers use it) on its own file system: the user's home trash, else
// the trash at the top of the item's disk ($topdir/.Trash/$uid, else $topdir/.Trash-$uid). Nothing
// is ever copied: when no trash there can take the item, IOException says so and the item stays
// where it was. Given the item `expected`, only that item moves: another one under its name is
// refused.
void moveToTrash(const ItemPath& folder, const std::string& name,
    const std::optional<FolderItem::Identity>& expected);

} // namespace platform::files
