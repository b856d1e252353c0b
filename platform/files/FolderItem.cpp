#include "platform/files/FolderItem.h"

#include "platform/files/FileSystem.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

using namespace files;

FolderItem::FolderItem(std::string path)
    : path_(std::move(path))
{
    // "/a/b/" names the same item as "/a/b"; trailing separators would spoil Name and Parent.
    while (path_.size() > 1 && path_.ends_with('/'))
        path_.pop_back();
}

std::string FolderItem::Name() const
{
    if (path_ == "/")
        return path_;
    const std::size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

bool FolderItem::Exists() const
{
    struct stat status { };
    return !missingTarget_ && lstat(path_.c_str(), &status) == 0;
}

bool FolderItem::IsFolder() const
{
    struct stat status { };
    return !missingTarget_ && stat(path_.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<FolderItem> FolderItem::Parent() const
{
    const std::size_t slash = path_.rfind('/');
    if (path_ == "/" || slash == std::string::npos)
        return std::nullopt;
    return FolderItem(slash == 0 ? "/" : path_.substr(0, slash));
}

std::optional<FolderItem> FolderItem::Child(const std::string& name, bool resolveAliases) const
{
    if (!isEntryName(name))
        return std::nullopt;
    return childItem(name, resolveAliases);
}

FolderItem FolderItem::childItem(const std::string& name, bool resolveAliases) const
{
    FolderItem child(joinPath(path_, name));
    struct stat status { };
    if (!resolveAliases || lstat(child.path_.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return child;
    child.aliasPath_ = child.path_;
    // realpath follows the whole chain; a missing target or a loop leaves the alias unresolved.
    std::unique_ptr<char, decltype(&std::free)> target(
        realpath(child.path_.c_str(), nullptr), &std::free);
    if (target)
        child.path_ = target.get();
    else
        child.missingTarget_ = true;
    return child;
}

FolderItem::Identity FolderItem::identity() const
{
    const struct statx status = statOf(path_, STATX_INO);
    return { makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino };
}

std::optional<FolderItem> FolderItem::AliasItem() const
{
    if (aliasPath_.empty())
        return std::nullopt;
    return FolderItem(aliasPath_);
}

std::uint64_t FolderItem::Length() const
{
    const struct statx status = statOf(path_, STATX_TYPE | STATX_SIZE);
    return S_ISDIR(status.stx_mode) ? 0 : status.stx_size;
}

std::uint32_t FolderItem::PermissionsMode() const
{
    return statOf(path_, STATX_MODE).stx_mode & 07777;
}

void FolderItem::setPermissions(const Permissions& permissions)
{
    if (chmod(path_.c_str(), permissions.mode() & 07777) == 0)
        return;
    // FAT, on USB sticks and SD cards, keeps no permissions; some of its drivers lack the call.
    if (errno == ENOSYS || errno == EOPNOTSUPP)
        throw IOException("\"" + path_
                + "\" cannot be given permissions: its file system keeps none (" + systemText(errno)
                + ").",
            errno);
    raise(errno, path_);
}

} // namespace platform
