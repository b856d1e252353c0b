#pragma once

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::files {

// A folder's ".hidden" file: the names that file managers hide there, one a line, exact bytes.
// It comes from the folder, so it is read only when it is a regular file of reasonable size,
// without following a link or blocking; anything else lists no name. Each change rewrites the
// file atomically inside the folder, and is refused when the file could not be read whole; a
// list left empty removes it. A list this account may not read raises IOException (EACCES) rather
// than pass for an empty one that a change would overwrite.
class HiddenList {
public:
    // The list of the folder as reached: a folder held keeps its list in that folder.
    explicit HiddenList(const ItemPath& folder);

    // Whether the list can hold the name: one name a line, so none with a line break.
    static bool canHold(const std::string& name);

    bool contains(const std::string& name) const;
    void add(const std::string& name);
    void remove(const std::string& name);
    void rename(const std::string& from, const std::string& to);

private:
    void save() const;

    ItemPath folder_;
    ItemPath path_;
    std::vector<std::string> names_;
    // The error a change raises, as the file cannot be rewritten without losing what it holds;
    // nil when it can.
    std::optional<IOException> unusable_;
};

} // namespace platform::files
