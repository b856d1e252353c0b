#include "platform/files/FileSystem.h"

#include "platform/errors/RuntimeException.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace platform::files {

void raise(int code, const std::string& path)
{
    throw systemError(code, path);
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

bool isEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

struct statx statOf(const std::string& path, unsigned mask, bool follow)
{
    struct statx result { };
    if (statx(AT_FDCWD, path.c_str(), follow ? 0 : AT_SYMLINK_NOFOLLOW, mask, &result) != 0)
        raise(errno, path);
    return result;
}

std::optional<bool> hasAttribute(const std::string& path, std::uint64_t attribute, bool follow)
{
    const struct statx status = statOf(path, STATX_BASIC_STATS, follow);
    if ((status.stx_attributes_mask & attribute) == 0)
        return std::nullopt;
    return (status.stx_attributes & attribute) != 0;
}

std::optional<std::string> extendedAttribute(const std::string& path, const std::string& name)
{
    std::string value;
    for (;;) {
        // Ask for the size, then read; the value may change in between, so try again then.
        const ssize_t size = getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size >= 0) {
            value.resize(static_cast<std::size_t>(size));
            const ssize_t read = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
            if (read >= 0) {
                value.resize(static_cast<std::size_t>(read));
                return value;
            }
        }
        if (errno == ENODATA || errno == ENOTSUP || errno == EACCES)
            return std::nullopt;
        if (errno != ERANGE)
            raise(errno, path);
    }
}

namespace {

int writeAttribute(
    const std::string& path, const std::string& name, const std::optional<std::string>& value)
{
    return value ? setxattr(path.c_str(), name.c_str(), value->data(), value->size(), 0)
                 : removexattr(path.c_str(), name.c_str());
}

} // namespace

void writeExtendedAttribute(
    const std::string& path, const std::string& name, const std::optional<std::string>& value)
{
    if (writeAttribute(path, name, value) == 0)
        return;
    const int refused = errno;
    struct stat status { };
    if (refused != EACCES || stat(path.c_str(), &status) != 0 || status.st_uid != geteuid()
        || (status.st_mode & S_IWUSR) != 0)
        raise(refused, path);
    const mode_t mode = status.st_mode & 07777;
    if (chmod(path.c_str(), mode | S_IWUSR) != 0)
        raise(refused, path);
    const int result = writeAttribute(path, name, value);
    const int failure = errno;
    if (chmod(path.c_str(), mode) != 0)
        raise(errno, path);
    if (result != 0)
        raise(failure, path);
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

// Reads to the end; nil once there are more than `limit` bytes.
std::optional<std::string> readAll(int fd, const std::string& path, std::size_t limit)
{
    std::string contents;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0)
            return contents;
        if (count > 0)
            contents.append(buffer, static_cast<std::size_t>(count));
        else if (errno != EINTR)
            raise(errno, path);
        if (contents.size() > limit)
            return std::nullopt;
    }
}

} // namespace

std::optional<std::string> readFile(const std::string& path)
{
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        if (errno == ENOENT)
            return std::nullopt;
        raise(errno, path);
    }
    return readAll(file.get(), path, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        raise(errno, path);
    }
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    // Without blocking, in case something else took the name since.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
        raise(errno, path);
    if (fstat(file.get(), &status) != 0)
        raise(errno, path);
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    return readAll(file.get(), path, limit);
}

} // namespace platform::files
