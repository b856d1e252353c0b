#include "TempFolder.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

std::string makeTemporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern
        = std::string(base && *base ? base : "/tmp") + "/attribute-editor-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return buffer.data();
}

int giveBackPermissions(const char* path, const struct stat* info, int type, FTW*)
{
    if (type == FTW_D || type == FTW_DNR || type == FTW_DP)
        chmod(path, 0700);
    else if (!S_ISLNK(info->st_mode))
        chmod(path, 0600);
    return 0;
}

int removeEntry(const char* path, const struct stat*, int type, FTW*)
{
    if (type == FTW_DP || type == FTW_D || type == FTW_DNR)
        rmdir(path);
    else
        unlink(path);
    return 0;
}

} // namespace

TempFolder::TempFolder()
    : path_(makeTemporaryFolder())
{
}

TempFolder::~TempFolder()
{
    // Walk first top-down so folders a test made unreadable can be entered, then bottom-up to
    // remove.
    chmod(path_.c_str(), 0700);
    nftw(path_.c_str(), giveBackPermissions, 16, FTW_PHYS);
    nftw(path_.c_str(), removeEntry, 16, FTW_PHYS | FTW_DEPTH);
}

std::string TempFolder::file(
    const std::string& name, const std::string& contents, std::time_t modified) const
{
    const std::string path = *this / name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot create " + path);
    std::fwrite(contents.data(), 1, contents.size(), out);
    std::fclose(out);
    if (modified != 0) {
        const timespec times[2] = { { 0, UTIME_OMIT }, { modified, 0 } };
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    return path;
}

std::string TempFolder::folder(const std::string& name) const
{
    const std::string path = *this / name;
    if (mkdir(path.c_str(), 0755) != 0)
        throw std::runtime_error("cannot create " + path);
    return path;
}

std::string TempFolder::symlink(const std::string& name, const std::string& target) const
{
    const std::string path = *this / name;
    if (::symlink(target.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot create " + path);
    return path;
}
