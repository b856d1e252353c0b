#pragma once

// Direct system calls that tests check the program's file work against.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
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
struct Failure : std::runtime_error {
    Failure(const std::string& what, int errorNumber)
        : std::runtime_error(what + ": " + std::strerror(errorNumber))
        , code(errorNumber)
    {
    }
    int code;
};

inline Failure failure(const std::string& what)
{
    return Failure(what, errno);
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

// Asked without opening the item where the file system tells, so items that this account may not
// read can be asked too.
inline bool isImmutable(const std::string& path)
{
    struct statx status { };
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &status) == 0
        && (status.stx_attributes_mask & STATX_ATTR_IMMUTABLE) != 0)
        return (status.stx_attributes & STATX_ATTR_IMMUTABLE) != 0;
    return (FlagHandle(path).flags() & FS_IMMUTABLE_FL) != 0;
}

// Why this account cannot lock the items of `folder`, found by locking and unlocking the folder
// itself; nil when it can. Locking needs a privilege that root has and an ordinary account lacks.
inline std::optional<std::string> whyItemsCannotBeLocked(const std::string& folder)
{
    try {
        setImmutable(folder, true);
        setImmutable(folder, false);
        return std::nullopt;
    } catch (const Failure& error) {
        if (error.code == EPERM)
            return "locking needs the privilege CAP_LINUX_IMMUTABLE, which this account lacks";
        if (error.code == ENOTTY || error.code == EOPNOTSUPP || error.code == EINVAL)
            return "the file system of " + folder + " has no immutable attribute";
        return std::string(error.what());
    }
}

// Skips the test, with the reason, where this account cannot lock the items of `folder`.
#define SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(folder)                                                    \
    if (const auto reason = files_test::whyItemsCannotBeLocked(folder))                            \
    GTEST_SKIP() << *reason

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

// Moves `folder` to `movedTo` and puts a link to `target` in its place, as the owner of the folder
// above can do at any moment.
inline void swapForLink(
    const std::string& folder, const std::string& movedTo, const std::string& target)
{
    if (rename(folder.c_str(), movedTo.c_str()) != 0)
        throw failure("cannot move " + folder);
    if (::symlink(target.c_str(), folder.c_str()) != 0)
        throw failure("cannot link " + folder);
}

// An account other than the test's, with its group: nobody and nogroup, which every Debian has.
inline constexpr uid_t otherAccount = 65534;
inline constexpr gid_t otherGroup = 65534;

// Skips the test where this account cannot give items to another account: only root can.
#define SKIP_UNLESS_ITEMS_CAN_BE_GIVEN_AWAY()                                                      \
    if (geteuid() != 0)                                                                            \
    GTEST_SKIP() << "only root can give an item to another account"

// Gives the item itself, a link too, to the other account and its group.
inline void giveToOtherAccount(const std::string& path)
{
    if (lchown(path.c_str(), otherAccount, otherGroup) != 0)
        throw failure("cannot give " + path + " to another account");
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
