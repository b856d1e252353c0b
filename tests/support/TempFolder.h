#pragma once

#include <ctime>
#include <string>

// A temporary folder for one test, made in $TMPDIR and removed with everything in it when the test
// ends, failed or not. Removal works on bytes, so names that are not valid UTF-8 go too, and the
// modes and locks set by the test are lifted first.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Creates a file with the contents (and, when given, the modification time); returns its path.
    std::string file(
        const std::string& name, const std::string& contents = {}, std::time_t modified = 0) const;
    std::string folder(const std::string& name) const;
    std::string symlink(const std::string& name, const std::string& target) const;

private:
    std::string path_;
};
