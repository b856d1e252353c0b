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

// Whether a stored time lies less than the coarsest step that file systems keep times in (FAT's
// two seconds) from the whole second asked for.
bool withinCoarsestStep(const statx_timestamp& stored, std::int64_t seconds)
{
    constexpr std::int64_t step = 2'000'000'000; // nanoseconds
    // Whole seconds first: only a small difference is turned into nanoseconds.
    const std::int64_t apart = stored.tv_sec - seconds;
    if (apart < -2 || apart > 2)
        return false;
    const std::int64_t moved = apart * 1'000'000'000 + stored.tv_nsec;
    return moved > -step && moved < step;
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
    // written when another one was stored. A time moved less than the coarsest step a file system
    // keeps was stored as near as it can be; a clamped one lies far beyond that.
    const statx_timestamp stored = statOf(at, STATX_MTIME).stx_mtime;
    if (!withinCoarsestStep(stored, date.secondsSinceEpoch)) {
        setModificationTime(at, before);
        throw IOException("The file system cannot store this modification date.", EOVERFLOW);
    }
}

} // namespace platform
