/*
 * Formats dates, times and sizes for the attribute fields, and reads the date and time fields
 * back. readPart turns one part of a field into an integer, truncated toward zero, with -1 for any
 * part that is no number or lies past the 64-bit range; readDateTime hands the six parts to
 * DateTime and leaves the range checks to it.
 */
#include "editor/AttributeTexts.h"

#include "platform/text/Text.h"

#include <cmath>

namespace AttributeTexts {

namespace {

// Every part's range check rejects -1.
constexpr std::int64_t outOfRange = -1;
// 2^63, the first double past the 64-bit integers.
constexpr double int64Limit = 9223372036854775808.0;

std::string joined(const std::string& first, const std::string& second, const std::string& third,
    const std::string& separator)
{
    return first + separator + second + separator + third;
}

std::int64_t readPart(const std::string& field, const std::string& separator, std::int64_t n)
{
    const std::optional<double> value = platform::CDbl(platform::NthField(field, separator, n));
    if (!value)
        return outOfRange;
    const double whole = std::trunc(*value);
    // Negated so that NaN, which fails every comparison, is out of range too; checked before the
    // cast, which cannot hold a value such as 1e19.
    if (!(whole >= -int64Limit && whole < int64Limit))
        return outOfRange;
    return static_cast<std::int64_t>(whole);
}

} // namespace

std::string dateText(const platform::DateTime& value)
{
    return joined(platform::Str(value.Day(), "00"), platform::Str(value.Month(), "00"),
        platform::Str(value.Year(), "0000"), "/");
}

std::string timeText(const platform::DateTime& value)
{
    return joined(platform::Str(value.Hour(), "00"), platform::Str(value.Minute(), "00"),
        platform::Str(value.Second(), "00"), ":");
}

std::string sizeText(std::uint64_t bytes)
{
    return platform::Str(static_cast<double>(bytes), "###,###,###,###,###");
}

platform::DateTime readDateTime(const std::string& dateField, const std::string& timeField)
{
    // Parts are taken by position: "05/03/2021" gives day 5, month 3 and year 2021.
    const std::int64_t year = readPart(dateField, "/", 3);
    const std::int64_t month = readPart(dateField, "/", 2);
    const std::int64_t day = readPart(dateField, "/", 1);
    const std::int64_t hour = readPart(timeField, ":", 1);
    const std::int64_t minute = readPart(timeField, ":", 2);
    const std::int64_t second = readPart(timeField, ":", 3);
    return platform::DateTime(year, month, day, hour, minute, second, 0);
}

} // namespace AttributeTexts
