/*
 * Converts between local calendar fields and seconds since the epoch through the C library. The
 * constructor checks the fields, has mktime resolve them to an instant, then rebuilds the object
 * from that instant with localtime_r, so fields, instant and GMT offset always come from one
 * localtime_r result. Now reads the clock through a seam.
 */
#include "platform/text/DateTime.h"

#include "platform/errors/RuntimeException.h"

#include <climits>
#include <ctime>

namespace platform {

namespace {

// struct tm counts years from 1900 in an int.
constexpr std::int64_t tmYearBase = 1900;
constexpr const char* yearOutOfRange = "Year out of range";

bool isLeapYear(std::int64_t year)
{
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int64_t daysInMonth(std::int64_t year, std::int64_t month)
{
    static constexpr std::int64_t lengths[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // month must already lie in 1..12 because it indexes the table; the constructor checks the
    // month before calling this.
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

void check(bool inRange, const char* message)
{
    if (!inRange)
        throw InvalidArgumentException(message);
}

bool sameClockTime(const std::tm& a, const std::tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday
        && a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

} // namespace

DateTime::DateTime(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
    std::int64_t minute, std::int64_t second, std::int64_t nanosecond)
{
    check(month >= 1 && month <= 12, "Month out of range");
    check(year >= 1, yearOutOfRange);
    check(day >= 1 && day <= daysInMonth(year, month), "Day out of range");
    check(hour >= 0 && hour <= 23, "Hour out of range");
    check(minute >= 0 && minute <= 59, "Minute out of range");
    check(second >= 0 && second <= 59, "Second out of range");
    // year >= 1 here, so the subtraction cannot overflow.
    check(year - tmYearBase <= INT_MAX, yearOutOfRange);

    // Zeroed first, so fields such as tm_wday hold defined values for mktime.
    std::tm fields {};
    fields.tm_year = static_cast<int>(year - tmYearBase);
    fields.tm_mon = static_cast<int>(month - 1);
    fields.tm_mday = static_cast<int>(day);
    fields.tm_hour = static_cast<int>(hour);
    fields.tm_min = static_cast<int>(minute);
    fields.tm_sec = static_cast<int>(second);
    // -1 lets mktime decide whether daylight saving time applies to this clock time.
    fields.tm_isdst = -1;
    const std::time_t seconds = mktime(&fields);
    if (seconds == std::time_t(-1)) {
        // -1 is both the failure result and one second before the epoch.
        std::tm beforeEpoch {};
        // -1 is accepted as a real instant only when converting it back gives the same clock
        // fields; otherwise mktime failed and the year is reported out of range.
        check(localtime_r(&seconds, &beforeEpoch) && sameClockTime(beforeEpoch, fields),
            yearOutOfRange);
    }
    // A clock time skipped by a daylight saving change comes back moved past the gap.
    *this = fromSecondsSinceEpoch(seconds, nanosecond);
}

DateTime DateTime::Now()
{
    return clock()();
}

Seam<DateTime()>& DateTime::clock()
{
    // Made once; Now calls whatever function the seam holds, and this default reads
    // CLOCK_REALTIME.
    static Seam<DateTime()> seam([] {
        std::timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        return fromSecondsSinceEpoch(now.tv_sec, now.tv_nsec);
    });
    return seam;
}

DateTime DateTime::fromSecondsSinceEpoch(std::int64_t seconds, std::int64_t nanoseconds)
{
    const std::time_t instant = seconds;
    std::tm fields {};
    // A null result, as for an instant whose year struct tm cannot hold, becomes "Year out of
    // range".
    check(localtime_r(&instant, &fields) != nullptr, yearOutOfRange);
    DateTime result;
    result.year_ = std::int64_t(fields.tm_year) + tmYearBase;
    result.month_ = fields.tm_mon + 1;
    result.day_ = fields.tm_mday;
    result.hour_ = fields.tm_hour;
    result.minute_ = fields.tm_min;
    result.second_ = fields.tm_sec;
    // Stored as given: not checked, and not carried into the seconds.
    result.nanosecond_ = nanoseconds;
    result.secondsSinceEpoch_ = seconds;
    // Seconds east of UTC, for example 3600 for a zone one hour ahead.
    result.gmtOffsetSeconds_ = fields.tm_gmtoff;
    return result;
}

Date DateTime::toDate() const
{
    // Example: -18000 seconds gives -5.0 hours, and 19800 gives 5.5.
    return Date { secondsSinceEpoch_, static_cast<double>(gmtOffsetSeconds_) / 3600.0 };
}

} // namespace platform
