#pragma once

// Direct system calls that tests check the program's file work against.
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace files_test {

// A setup failure, with the reason errno gives.
inline std::runtime_error failure(const std::string& what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// An item opened as chattr opens it, for the flag ioctls.
class FlagHandle {
public:
    explicit FlagHandle(const std::string& path)
        : path_(path)
        , fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
        if (fd_ < 0)
            throw failure("cannot open " + path);
    }
    ~FlagHandle() { ::close(fd_); }
    FlagHandle(const FlagHandle&) = delete;
    FlagHandle& operator=(const FlagHandle&) = delete;

    int flags() const
    {
        int flags = 0;
        if (ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0)
            throw failure("cannot read the flags of " + path_);
        return flags;
    }
    void setFlags(int flags) const
    {
        if (ioctl(fd_, FS_IOC_SETFLAGS, &flags) != 0)
            throw failure("cannot set the flags of " + path_);
    }

private:
    std::string path_;
    int fd_;
};

inline void setImmutable(const std::string& path, bool on)
{
    const FlagHandle item(path);
    const int flags = item.flags();
    item.setFlags(on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL));
}

inline bool isImmutable(const std::string& path)
{
    return (FlagHandle(path).flags() & FS_IMMUTABLE_FL) != 0;
}

// Locks an item for one scope (chattr +i ... chattr -i): even root can then neither change it nor,
// for a folder, add, remove or rename anything in it.
class Immutable {
public:
    explicit Immutable(std::string path)
        : path_(std::move(path))
    {
        setImmutable(path_, true);
    }
    ~Immutable() { setImmutable(path_, false); }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

private:
    std::string path_;
};

// The lock, or nothing where the file system has no immutable attribute, for a test to skip.
inline std::optional<Immutable> immutableWhereSupported(const std::string& path)
{
    try {
        return std::optional<Immutable>(std::in_place, path);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// Whether the name is taken, by anything, a dangling link too.
inline bool exists(const std::string& path)
{
    struct stat status { };
    return lstat(path.c_str(), &status) == 0;
}

// The change time of the entry itself, in nanoseconds: any write to it moves it.
inline std::int64_t changeTime(const std::string& path)
{
    struct stat status { };
    if (lstat(path.c_str(), &status) != 0)
        throw failure("cannot stat " + path);
    return std::int64_t(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
}

// A user extended attribute of the entry itself; nil when it has none of that name.
inline std::optional<std::string> attributeOf(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t size = lgetxattr(path.c_str(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return std::string(value, static_cast<std::size_t>(size));
}

inline std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The folder's entry names, sorted, read without the file layer.
inline std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.c_str()), closedir);
    if (!entries)
        throw failure("cannot list " + folder);
    while (const dirent* entry = readdir(entries.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace files_test
