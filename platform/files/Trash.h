#pragma once

#include <string>

namespace platform::files {

// Moves the item at `path` (the entry itself, a link too) into a desktop trash (the freedesktop
// layout, as file managers use it) on its own file system: the user's home trash, else the trash
// at the top of the item's disk ($topdir/.Trash/$uid, else $topdir/.Trash-$uid). Nothing is ever
// copied: when no trash there can take the item, IOException says so and the item stays where it
// was.
void moveToTrash(const std::string& path);

} // namespace platform::files
