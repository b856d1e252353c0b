#include "TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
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

// Lifts the locks that keep an entry from being changed or removed, even by root: the immutable and
// append-only flags (chattr +i, +a). Only a privileged account can have set them.
void unlock(const std::string& path)
{
    const int item = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (item < 0)
        return;
    int flags = 0;
    if (ioctl(item, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL))) {
        flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
        ioctl(item, FS_IOC_SETFLAGS, &flags);
    }
    close(item);
}

// Removes the entry and, for a folder, everything in it, whatever a test left: locks, modes that
// shut its owner out, and names that are not valid UTF-8 (paths are bytes here). Links are removed,
// never followed.
void removeTree(const std::string& path)
{
    struct stat status { };
    if (lstat(path.c_str(), &status) != 0)
        return;
    if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        unlock(path);
    if (!S_ISDIR(status.st_mode)) {
        unlink(path.c_str());
        return;
    }
    chmod(path.c_str(), 0700);
    std::vector<std::string> names;
    if (DIR* entries = opendir(path.c_str())) {
        while (const dirent* entry = readdir(entries)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(entries);
    }
    for (const std::string& name : names)
        removeTree(path + "/" + name);
    rmdir(path.c_str());
}

} // namespace

TempFolder::TempFolder()
    : path_(makeTemporaryFolder())
{
}

TempFolder::~TempFolder()
{
    removeTree(path_);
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
