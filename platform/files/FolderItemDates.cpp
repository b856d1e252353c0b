#include "platform/files/FolderItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>

namespace platform {

using namespace files;

namespace {

// Linux cannot set a birth time, so a creation date the user gives lives in this attribute.
constexpr const char* creationTimeAttribute = "user.creation_time";

std::optional<std::int64_t> storedCreationTime(const std::string& path)
{
    const auto text = extendedAttribute(path, creationTimeAttribute);
    if (!text)
        return std::nullopt;
    std::int64_t seconds = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, seconds);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return seconds;
}

DateTime dateOf(const statx_timestamp& time)
{
    return DateTime::fromSecondsSinceEpoch(time.tv_sec, time.tv_nsec);
}

} // namespace

DateTime FolderItem::CreationDateTime() const
{
    if (const auto seconds = storedCreationTime(path_))
        return DateTime::fromSecondsSinceEpoch(*seconds);
    const struct statx status = statOf(path_, STATX_BTIME | STATX_MTIME);
    return dateOf((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_mtime);
}

DateTime FolderItem::ModificationDateTime() const
{
    return dateOf(statOf(path_, STATX_MTIME).stx_mtime);
}

void FolderItem::setCreationDate(const Date& date)
{
    writeExtendedAttribute(path_, creationTimeAttribute, std::to_string(date.secondsSinceEpoch));
}

void FolderItem::setModificationDate(const Date& date)
{
    const statx_timestamp before = statOf(path_, STATX_MTIME).stx_mtime;
    const timespec times[2] = { { 0, UTIME_OMIT }, { date.secondsSinceEpoch, 0 } };
    if (utimensat(AT_FDCWD, path_.c_str(), times, 0) != 0)
        raise(errno, path_);
    // File systems clamp a time outside their range without an error: never report a date as
    // written when another one was stored.
    if (statOf(path_, STATX_MTIME).stx_mtime.tv_sec != date.secondsSinceEpoch) {
        const timespec restore[2]
            = { { 0, UTIME_OMIT }, { before.tv_sec, static_cast<long>(before.tv_nsec) } };
        utimensat(AT_FDCWD, path_.c_str(), restore, 0);
        throw IOException("The file system cannot store this modification date.", EOVERFLOW);
    }
}

} // namespace platform
