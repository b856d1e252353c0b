#pragma once

#include <string>
#include <vector>

namespace platform::files {

// Puts a folder's names in the order file managers show them: by the user's collation locale
// (LC_ALL, else LC_COLLATE, else LANG), letter case ignored, digits compared as numbers ("file-2"
// before "file-10"); names the locale finds equal go by their bytes, so the order is total. A name
// that is not valid UTF-8 keeps its bytes and takes its place with U+FFFD for each bad sequence.
void sortByName(std::vector<std::string>& names);

} // namespace platform::files
