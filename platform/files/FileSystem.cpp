#include "platform/files/FileSystem.h"

#include "platform/errors/RuntimeException.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace platform::files {

ItemPath childPath(const ItemPath& folder, const std::string& name)
{
    return { joinPath(folder.reach, name), joinPath(folder.shown, name) };
}

std::string descriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

FolderItem::Identity identityOf(const struct statx& status)
{
    return { makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino };
}

struct statx statOfDescriptor(int fd, unsigned mask, const std::string& shown)
{
    struct statx result { };
    if (statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, mask, &result) != 0)
        raise(errno, shown);
    return result;
}

std::string pathOfDescriptor(int fd, const std::string& shown)
{
    char path[PATH_MAX];
    const ssize_t length = readlink(descriptorPath(fd).c_str(), path, sizeof path);
    if (length < 0)
        raise(errno, shown);
    if (static_cast<std::size_t>(length) == sizeof path)
        raise(ENAMETOOLONG, shown);
    return std::string(path, static_cast<std::size_t>(length));
}

std::string realPath(const ItemPath& path)
{
    const UniqueFd item(::open(path.reach.c_str(), O_PATH | O_CLOEXEC));
    if (!item)
        raise(errno, path.shown);
    return pathOfDescriptor(item.get(), path.shown);
}

std::optional<std::string> canonicalPath(const std::string& path)
{
    const std::unique_ptr<char, decltype(&std::free)> real(
        realpath(path.c_str(), nullptr), &std::free);
    return real ? std::optional<std::string>(real.get()) : std::nullopt;
}

IOException refusal(
    int code, const std::string& path, const std::string& failed, const std::string& reason)
{
    return IOException(
        "\"" + path + "\" cannot be " + failed + ": " + reason + " (" + systemText(code) + ").",
        code);
}

void raiseInFolder(
    int code, const std::string& path, const std::string& failed, const std::string& folder)
{
    if (code == EACCES)
        throw refusal(
            code, path, failed, "this account may not change the items of \"" + folder + "\"");
    raise(code, "\"" + path + "\" cannot be " + failed);
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

namespace {

std::string currentFolder()
{
    const std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    return folder ? std::string(folder.get()) : std::string("/");
}

// The folder that holds `path` as the system walks to it; nil, with errno set, where the walk
// fails.
std::optional<std::string> realFolderOf(const std::string& path)
{
    return canonicalPath(folderOf(path));
}

} // namespace

std::string resolvedPath(const std::string& path)
{
    std::string absolute = path.starts_with('/') ? path : joinPath(currentFolder(), path);
    while (absolute.size() > 1 && absolute.ends_with('/'))
        absolute.pop_back();
    const std::string name = absolute.substr(absolute.rfind('/') + 1);
    // "." and ".." name a folder that only the walk can tell.
    if (name == "." || name == "..")
        return canonicalPath(absolute).value_or(absolute);
    const auto folder = realFolderOf(absolute);
    return folder ? joinPath(*folder, name) : absolute;
}

bool isEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

struct statx statOf(const ItemPath& path, unsigned mask, bool follow)
{
    struct statx result { };
    if (statx(AT_FDCWD, path.reach.c_str(), follow ? 0 : AT_SYMLINK_NOFOLLOW, mask, &result) != 0)
        raise(errno, path.shown);
    return result;
}

std::optional<bool> hasAttribute(const ItemPath& path, std::uint64_t attribute, bool follow)
{
    const struct statx status = statOf(path, STATX_BASIC_STATS, follow);
    if ((status.stx_attributes_mask & attribute) == 0)
        return std::nullopt;
    return (status.stx_attributes & attribute) != 0;
}

namespace {

// Runs `call`, a system call that sets errno when it fails. The system asks even an item's owner
// for a permission the owner may always grant himself: when it refuses the call for want of the
// owner's `bit` on an item of one's own, the bit is lifted for a second try and put back.
int asOwner(const ItemPath& path, mode_t bit, const std::function<int()>& call)
{
    if (call() == 0)
        return 0;
    const int refused = errno;
    struct stat status { };
    if (refused != EACCES || stat(path.reach.c_str(), &status) != 0 || status.st_uid != geteuid()
        || (status.st_mode & bit) != 0
        || chmod(path.reach.c_str(), (status.st_mode & 07777) | bit) != 0) {
        errno = refused;
        return -1;
    }
    const int result = call();
    const int failure = errno;
    if (chmod(path.reach.c_str(), status.st_mode & 07777) != 0)
        raise(errno, path.shown);
    errno = failure;
    return result;
}

// Reads the attribute's value; 0, or -1 with errno set.
int readAttribute(const std::string& path, const std::string& name, std::string& value)
{
    for (;;) {
        // Ask for the size, then read; the value may change in between, so try again then.
        const ssize_t size = getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size >= 0) {
            value.resize(static_cast<std::size_t>(size));
            const ssize_t read = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
            if (read >= 0) {
                value.resize(static_cast<std::size_t>(read));
                return 0;
            }
        }
        if (errno != ERANGE)
            return -1;
    }
}

} // namespace

std::optional<std::string> extendedAttribute(const ItemPath& path, const std::string& name)
{
    std::string value;
    if (readAttribute(path.reach, name, value) == 0)
        return value;
    if (errno == ENODATA || errno == ENOTSUP || errno == EACCES)
        return std::nullopt;
    raise(errno, path.shown);
}

std::optional<std::string> storedExtendedAttribute(const ItemPath& path, const std::string& name)
{
    std::string value;
    if (asOwner(path, S_IRUSR, [&] { return readAttribute(path.reach, name, value); }) == 0)
        return value;
    if (errno == ENODATA || errno == ENOTSUP)
        return std::nullopt;
    raise(errno, path.shown);
}

void writeExtendedAttribute(
    const ItemPath& path, const std::string& name, const std::optional<std::string>& value)
{
    const char* reach = path.reach.c_str();
    const auto write = [&] {
        return value ? setxattr(reach, name.c_str(), value->data(), value->size(), 0)
                     : removexattr(reach, name.c_str());
    };
    // Removing what is not there, also where the file system has no attributes, is no failure.
    if (asOwner(path, S_IWUSR, write) != 0 && (value || (errno != ENODATA && errno != ENOTSUP)))
        raise(errno, path.shown);
}

void setModificationTime(const ItemPath& path, const statx_timestamp& time)
{
    // The access time is given as it stands rather than left out: older FUSE drivers (fusefat,
    // for FAT disks) drop without an error a change that does not carry both times.
    const struct statx status = statOf(path, STATX_ATIME);
    const timespec accessed = (status.stx_mask & STATX_ATIME)
        ? timespec { status.stx_atime.tv_sec, long(status.stx_atime.tv_nsec) }
        : timespec { 0, UTIME_OMIT };
    const timespec times[2] = { accessed, { time.tv_sec, long(time.tv_nsec) } };
    if (utimensat(AT_FDCWD, path.reach.c_str(), times, 0) != 0)
        raise(errno, path.shown);
}

void takeOwnerAndMode(int fd, const struct stat& old, const std::string& path)
{
    struct stat made { };
    if (fstat(fd, &made) != 0)
        raise(errno, path);
    // Before the mode: a change of owner clears the set-user-ID and set-group-ID bits.
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid)
        && fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (errno == EPERM)
            throw refusal(EPERM, path, "rewritten",
                "this account may not give a new copy its owner and group");
        raise(errno, path);
    }
    if (fchmod(fd, old.st_mode & 07777) != 0)
        raise(errno, path);
}

Seam<void(const std::string&)>& identityLooked()
{
    static Seam<void(const std::string&)> seam([](const std::string&) {});
    return seam;
}

namespace {

std::string replacedText(const std::string& path, const std::string& failed)
{
    return "\"" + path + "\" cannot be " + failed + ": another item has taken its place.";
}

// Whether the entry at `path` itself is the item `expected`; false with errno set when it is
// another item (ESTALE) or none.
bool isItem(const std::string& path, const std::optional<FolderItem::Identity>& expected)
{
    if (!expected)
        return true;
    struct statx status { };
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO, &status) != 0)
        return false;
    identityLooked()(path);
    if (identityOf(status) == *expected)
        return true;
    errno = ESTALE;
    return false;
}

int renameOnce(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // The file system cannot refuse to replace: look before renaming.
    struct stat status { };
    if (lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

} // namespace

IOException replacedMeanwhile(const std::string& path, const std::string& failed)
{
    return IOException(replacedText(path, failed), ESTALE);
}

int renameWithoutReplacing(const ItemPath& from, const ItemPath& to,
    const std::optional<FolderItem::Identity>& expected, const std::string& failed)
{
    if (!isItem(from.reach, expected) || renameOnce(from.reach, to.reach) != 0)
        return -1;
    if (isItem(to.reach, expected))
        return 0;
    // Another item took the old name between the look and the rename: it goes back, and so does
    // the refusal. Where it cannot, it must not be lost to its owner: the refusal says where it is.
    if (renameOnce(to.reach, from.reach) != 0) {
        const std::string why = systemText(errno);
        throw IOException(replacedText(from.shown, failed) + " That item was moved to \"" + to.shown
                + "\" and could not be put back (" + why + ").",
            ESTALE);
    }
    errno = ESTALE;
    return -1;
}

std::optional<std::string> xdgFolder(const char* variable, const std::string& underHome)
{
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return std::string(value);
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return joinPath(home, underHome);
    return std::nullopt;
}

bool makeFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat status { };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

namespace {

void requireRegularFile(mode_t mode, const std::string& path)
{
    if (S_ISREG(mode))
        return;
    if (S_ISDIR(mode))
        raise(EISDIR, path);
    if (S_ISLNK(mode))
        throw IOException(path + ": is a symbolic link", ELOOP);
    throw IOException(path + ": is not a regular file", EINVAL);
}

// Opens as openRegularFile does; -1 where nothing has the path.
int openRegularFileIfAny(const ItemPath& path, bool followLinks)
{
    struct statx found { };
    if (statx(
            AT_FDCWD, path.reach.c_str(), followLinks ? 0 : AT_SYMLINK_NOFOLLOW, STATX_TYPE, &found)
        != 0) {
        if (errno == ENOENT)
            return -1;
        raise(errno, path.shown);
    }
    requireRegularFile(found.stx_mode, path.shown);
    const int noFollow = followLinks ? 0 : O_NOFOLLOW;
    UniqueFd file(
        ::open(path.reach.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow));
    if (!file) {
        // Removed since it was looked at.
        if (errno == ENOENT)
            return -1;
        // O_NOFOLLOW refuses a link that took the file's place since it was looked at.
        if (errno == ELOOP && !followLinks)
            requireRegularFile(S_IFLNK, path.shown);
        raise(errno, path.shown);
    }
    // Another program may have put something else there since it was looked at.
    struct stat status { };
    if (fstat(file.get(), &status) != 0)
        raise(errno, path.shown);
    requireRegularFile(status.st_mode, path.shown);
    return file.release();
}

} // namespace

int openRegularFile(const ItemPath& path, bool followLinks)
{
    const int file = openRegularFileIfAny(path, followLinks);
    if (file < 0)
        raise(ENOENT, path.shown);
    return file;
}

std::string readRegularFile(const ItemPath& path, std::size_t limit, bool followLinks)
{
    auto contents = readRegularFileIfAny(path, limit, followLinks);
    if (!contents)
        raise(ENOENT, path.shown);
    return std::move(*contents);
}

std::optional<std::string> readRegularFileIfAny(
    const ItemPath& path, std::size_t limit, bool followLinks)
{
    const UniqueFd file(openRegularFileIfAny(path, followLinks));
    if (!file)
        return std::nullopt;
    std::string contents;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0)
            return contents;
        if (count < 0 && errno != EINTR)
            raise(errno, path.shown);
        if (count > 0)
            contents.append(buffer, static_cast<std::size_t>(count));
        if (contents.size() > limit)
            throw IOException(
                path.shown + ": is larger than " + std::to_string(limit) + " bytes", EFBIG);
    }
}

} // namespace platform::files
