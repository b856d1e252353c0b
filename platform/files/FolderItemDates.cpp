#include "platform/files/FolderItem.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>

namespace platform {

using namespace files;

namespace {

std::optional<std::int64_t> storedCreationTime(const ItemPath& path)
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
    const ItemPath at = reached(*this);
    if (const auto seconds = storedCreationTime(at)) {
        try {
            return DateTime::fromSecondsSinceEpoch(*seconds);
        } catch (const InvalidArgumentException&) {
            throw IOException(
                path_ + ": the creation date stored with it is out of range", EOVERFLOW);
        }
    }
    const struct statx status = statOf(at, STATX_BTIME | STATX_MTIME);
    return dateOf((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_mtime);
}

DateTime FolderItem::ModificationDateTime() const
{
    return dateOf(statOf(reached(*this), STATX_MTIME).stx_mtime);
}

void FolderItem::setCreationDate(const Date& date)
{
    // Linux cannot set a birth time, so a creation date the user gives lives in an attribute.
    writeExtendedAttribute(
        reached(*this), creationTimeAttribute, std::to_string(date.secondsSinceEpoch));
}

void FolderItem::setModificationDate(const Date& date)
{
    const ItemPath at = reached(*this);
    const statx_timestamp before = statOf(at, STATX_MTIME).stx_mtime;
    setModificationTime(at, { date.secondsSinceEpoch, 0, 0 });
    // File systems clamp a time outside their range without an error: never report a date as
    // written when another one was stored.
    if (statOf(at, STATX_MTIME).stx_mtime.tv_sec != date.secondsSinceEpoch) {
        setModificationTime(at, before);
        throw IOException("The file system cannot store this modification date.", EOVERFLOW);
    }
}

} // namespace platform
