#pragma once

// What Apply may write of an item, read straight from the file system with stat, getxattr and the
// inode flags, for the tests of Apply with and without the window.
#include "FileTestHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace apply_test {

inline constexpr const char* creationAttribute = "user.creation_time";
inline constexpr const char* extensionAttribute = "user.extension_hidden";

inline struct stat statOf(const std::string& path)
{
    struct stat status { };
    if (lstat(path.c_str(), &status) != 0)
        throw files_test::failure("cannot stat " + path);
    return status;
}

// Seconds since the epoch of a local date and time, as the fields mean it.
inline std::int64_t localTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return mktime(&fields);
}

inline void setModified(const std::string& path, std::int64_t seconds, long nanoseconds)
{
    const timespec times[2] = { { 0, UTIME_OMIT }, { seconds, nanoseconds } };
    if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot date " + path);
}

struct OnDisk {
    std::vector<std::string> entries; // of the item's folder
    std::int64_t modified = 0;
    long nanoseconds = 0;
    std::optional<std::string> creation;
    std::optional<std::string> extensionHidden;
    unsigned mode = 0;
    bool locked = false;
    std::optional<std::string> hiddenList; // the folder's ".hidden"
    bool operator==(const OnDisk&) const = default;
};

[[maybe_unused]] inline void PrintTo(const OnDisk& d, std::ostream* out)
{
    *out << "{";
    for (const auto& entry : d.entries)
        *out << "\"" << entry << "\" ";
    *out << "modified " << d.modified << "." << d.nanoseconds << ", creation "
         << d.creation.value_or("none") << ", extension hidden " << d.extensionHidden.value_or("no")
         << ", mode " << std::oct << d.mode << std::dec << (d.locked ? ", locked" : "")
         << ", hidden list \"" << d.hiddenList.value_or("none") << "\"}";
}

inline std::optional<std::string> hiddenListOf(const std::string& folder)
{
    const std::string list = folder + "/.hidden";
    if (!files_test::exists(list))
        return std::nullopt;
    return files_test::contentsOf(list);
}

inline OnDisk onDisk(const std::string& folder, const std::string& item)
{
    const struct stat status = statOf(item);
    // Pipes and links carry no flags.
    const bool flags = S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
    return { files_test::entriesOf(folder), status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
        files_test::attributeOf(item, creationAttribute),
        files_test::attributeOf(item, extensionAttribute), status.st_mode & 07777,
        flags && files_test::isImmutable(item), hiddenListOf(folder) };
}

} // namespace apply_test
