#pragma once

#include <string>
#include <vector>

namespace platform::files {

// A folder's ".hidden" file: the names that file managers hide there, one a line, exact bytes.
// Each change rewrites the file atomically; a list left empty removes it. A list this account may
// not read raises IOException (EACCES) rather than pass for an empty one that a change would
// overwrite.
class HiddenList {
public:
    explicit HiddenList(const std::string& folder);

    bool contains(const std::string& name) const;
    void add(const std::string& name);
    void remove(const std::string& name);
    void rename(const std::string& from, const std::string& to);

private:
    void save() const;

    std::string folder_;
    std::string path_;
    std::vector<std::string> names_;
};

} // namespace platform::files
