/*
 * Checks DateTime: the order and ranges in which the constructor checks its parts, the limits of
 * the calendar, the conversion to seconds since the epoch in UTC and in local zones, round trips
 * through fromSecondsSinceEpoch, and Now() reading a replaceable clock. useTimeZone changes the
 * process zone, and the tests after it see that zone until it is changed again. failureOf and
 * expectRoundTrip reduce a case to a single comparison.
 */
#include "platform/text/DateTime.h"
#include "platform/errors/RuntimeException.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <limits>

using namespace platform;

namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// Six int64 parts, so the extremes of the type can be passed to each.
struct RangeCase {
    std::int64_t year, month, day, hour, minute, second;
    // Empty when the value is accepted.
    std::string message;
};

void useTimeZone(const char* zone)
{
    // tzset makes the C library read TZ again; without it, later local-time conversions may not
    // see the new zone.
    setenv("TZ", zone, 1);
    tzset();
}

std::string failureOf(const RangeCase& c)
{
    try {
        // The object is built only for its checks and then dropped.
        DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
    } catch (const InvalidArgumentException& error) {
        return error.Message;
    }
    return {};
}

// Building the value again from its own parts gives the same instant.
void expectRoundTrip(std::int64_t seconds)
{
    const DateTime value = DateTime::fromSecondsSinceEpoch(seconds);
    const DateTime rebuilt(
        value.Year(), value.Month(), value.Day(), value.Hour(), value.Minute(), value.Second());
    // Both the instant and the whole value must match, so a part lost on the way shows.
    EXPECT_EQ(rebuilt.secondsSinceEpoch(), seconds) << "at " << seconds;
    EXPECT_EQ(rebuilt, value) << "at " << seconds;
}

} // namespace

TEST(DateTimeTest, ChecksEachPartInOrder)
{
    // Leap years traced: 2000 and 2024 accept 29 February, 1900 and 2023 do not, and the years run
    // from 1 to 9999. The later cases show the order: month first, then year, day, hour, minute
    // and second, the first failure naming the error.
    const RangeCase cases[] = {
        { 2021, 3, 5, 9, 7, 3, "" },
        { 2000, 2, 29, 0, 0, 0, "" },
        { 2024, 2, 29, 0, 0, 0, "" },
        { 1900, 2, 29, 0, 0, 0, "Day out of range" },
        { 2023, 2, 29, 0, 0, 0, "Day out of range" },
        { 2023, 2, 28, 23, 59, 59, "" },
        { 2024, 4, 31, 0, 0, 0, "Day out of range" },
        { 2024, 4, 30, 0, 0, 0, "" },
        { 2024, 12, 31, 0, 0, 0, "" },
        { 2024, 12, 32, 0, 0, 0, "Day out of range" },
        { 2024, 1, 0, 0, 0, 0, "Day out of range" },
        { 1, 1, 1, 0, 0, 0, "" },
        { 9999, 12, 31, 23, 59, 59, "" },
        { 2024, 0, 1, 0, 0, 0, "Month out of range" },
        { 2024, 13, 1, 0, 0, 0, "Month out of range" },
        { 0, 1, 1, 0, 0, 0, "Year out of range" },
        { -5, 1, 1, 0, 0, 0, "Year out of range" },
        { 2024, 1, 1, 24, 0, 0, "Hour out of range" },
        { 2024, 1, 1, -1, 0, 0, "Hour out of range" },
        { 2024, 1, 1, 0, 60, 0, "Minute out of range" },
        { 2024, 1, 1, 0, -1, 0, "Minute out of range" },
        { 2024, 1, 1, 0, 0, 60, "Second out of range" },
        { 2024, 1, 1, 0, 0, -1, "Second out of range" },
        // The first failing check names the error.
        { 0, 0, 0, 99, 99, 99, "Month out of range" },
        { 0, 1, 0, 99, 99, 99, "Year out of range" },
        { 2024, 1, 0, 99, 99, 99, "Day out of range" },
        { 2024, 1, 1, 99, 99, 99, "Hour out of range" },
        { 2024, 1, 1, 0, 99, 99, "Minute out of range" },
        // The extremes of the integers.
        { int64Min, int64Min, int64Min, int64Min, int64Min, int64Min, "Month out of range" },
        { int64Max, int64Max, int64Max, int64Max, int64Max, int64Max, "Month out of range" },
        { int64Min, 1, 1, 0, 0, 0, "Year out of range" },
        { 2024, 1, int64Max, 0, 0, 0, "Day out of range" },
        { 2024, 1, 1, int64Min, 0, 0, "Hour out of range" },
        { 2024, 1, 1, 0, int64Max, 0, "Minute out of range" },
        { 2024, 1, 1, 0, 0, int64Min, "Second out of range" },
    };
    for (const RangeCase& c : cases)
        EXPECT_EQ(failureOf(c), c.message) << c.year << "-" << c.month << "-" << c.day << " "
                                           << c.hour << ":" << c.minute << ":" << c.second;
}

TEST(DateTimeTest, AYearBeyondTheCalendarRaisesInvalidArgument)
{
    // INT_MAX + 1901 is the first year whose distance from 1900 no longer fits an int, and 1 << 40
    // is far above it; each, like int64 max, must be refused and not wrap.
    for (const std::int64_t year :
        { int64Max, int64Max - 1, std::int64_t(INT_MAX) + 1901, std::int64_t(1) << 40 }) {
        try {
            DateTime(year, 1, 31, 12, 0, 0);
            ADD_FAILURE() << "the year " << year << " was accepted";
        } catch (const InvalidArgumentException& error) {
            EXPECT_EQ(error.Message, "Year out of range") << year;
        }
    }
}

TEST(DateTimeTest, KeepsItsPartsAndInstantInUtc)
{
    // The seventh argument is the nanosecond. This test sets no zone, so its expected instant and
    // GMTOffset 0 hold only when the process runs in UTC.
    const DateTime value(2021, 3, 5, 9, 7, 3, 123456789);
    EXPECT_EQ(value.Year(), 2021);
    EXPECT_EQ(value.Month(), 3);
    EXPECT_EQ(value.Day(), 5);
    EXPECT_EQ(value.Hour(), 9);
    EXPECT_EQ(value.Minute(), 7);
    EXPECT_EQ(value.Second(), 3);
    EXPECT_EQ(value.Nanosecond(), 123456789);
    EXPECT_EQ(value.secondsSinceEpoch(), 1614935223);
    EXPECT_EQ(value.toDate().secondsSinceEpoch, 1614935223);
    EXPECT_EQ(value.toDate().GMTOffset, 0.0);
    // One second before the epoch is what mktime also returns on failure.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59).secondsSinceEpoch(), -1);
    // Midnight of 1 January of year 1 lies 62135596800 seconds before the epoch.
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0).secondsSinceEpoch(), -62135596800);
}

TEST(DateTimeTest, FollowsTheLocalTimeZone)
{
    useTimeZone("Europe/Paris");
    const DateTime winter(2021, 3, 5, 9, 7, 3);
    // In a zone one hour ahead of UTC, the same wall time is an instant 3600 seconds earlier.
    EXPECT_EQ(winter.secondsSinceEpoch(), 1614935223 - 3600);
    // GMTOffset is in hours: 1.0 here in March, 2.0 in July.
    EXPECT_EQ(winter.toDate().GMTOffset, 1.0);
    EXPECT_EQ(winter.toDate().secondsSinceEpoch, winter.secondsSinceEpoch());
    const DateTime summer(2024, 7, 1, 12, 0, 0);
    EXPECT_EQ(summer.toDate().GMTOffset, 2.0);
    // The UTC instant of 09:07:03 reads as hour 10 in this zone.
    EXPECT_EQ(DateTime::fromSecondsSinceEpoch(1614935223).Hour(), 10);

    // 02:30 does not exist on the night the clocks go forward.
    const DateTime skipped(2021, 3, 28, 2, 30, 0);
    // The constructor moves a time that does not exist; only that the hour is no longer 2 is
    // checked, and the moved value must round-trip.
    EXPECT_NE(skipped.Hour(), 2);
    EXPECT_EQ(DateTime::fromSecondsSinceEpoch(skipped.secondsSinceEpoch()), skipped);

    useTimeZone("Asia/Kolkata");
    // A half-hour offset comes back as a fraction of hours, 5.5; TZ stays at this zone after the
    // test.
    EXPECT_EQ(DateTime(2021, 3, 5, 9, 7, 3).toDate().GMTOffset, 5.5);
}

TEST(DateTimeTest, FromSecondsSinceEpochRoundTrips)
{
    // -1 is included to show it is read as an instant, not as a failure; -62135596800 is the first
    // second of year 1.
    const std::int64_t instants[]
        = { 0, -1, 1614935223, 951782400, 1735689599, 253402300799, -62135596800 };
    for (const char* zone : { "UTC", "Europe/Paris" }) {
        SCOPED_TRACE(zone);
        useTimeZone(zone);
        for (const std::int64_t seconds : instants)
            expectRoundTrip(seconds);
    }
    useTimeZone("UTC");
    // The expected value puts 951782400 at midnight of 29 February 2000 in UTC; adding 3661 = 3600
    // + 60 + 1 gives 01:01:01, and 42 is kept as the nanosecond.
    const DateTime leap = DateTime::fromSecondsSinceEpoch(951782400 + 3661, 42);
    EXPECT_EQ(leap, DateTime(2000, 2, 29, 1, 1, 1, 42));
}

TEST(DateTimeTest, FromSecondsSinceEpochRejectsAnInstantBeyondTheCalendar)
{
    // The two ends of int64 lie outside the calendar.
    EXPECT_THROW(DateTime::fromSecondsSinceEpoch(int64Max), InvalidArgumentException);
    EXPECT_THROW(DateTime::fromSecondsSinceEpoch(int64Min), InvalidArgumentException);
}

TEST(DateTimeTest, NowReadsTheClockSeam)
{
    const DateTime fixed(2024, 12, 31, 23, 59, 59);
    {
        // Within this scope the clock seam returns fixed; after it, the real clock is read again.
        const SeamOverride<DateTime()> clock(DateTime::clock(), [&] { return fixed; });
        EXPECT_EQ(DateTime::Now(), fixed);
    }
    std::timespec before {};
    std::timespec after {};
    // Reading the real-time clock before and after Now() bounds its seconds.
    clock_gettime(CLOCK_REALTIME, &before);
    const DateTime now = DateTime::Now();
    clock_gettime(CLOCK_REALTIME, &after);
    EXPECT_GE(now.secondsSinceEpoch(), before.tv_sec);
    EXPECT_LE(now.secondsSinceEpoch(), after.tv_sec);
    EXPECT_GE(now.Nanosecond(), 0);
    EXPECT_LT(now.Nanosecond(), 1000000000);
    // Rebuilding the value from its seconds and nanosecond must give the same value.
    EXPECT_EQ(DateTime::fromSecondsSinceEpoch(now.secondsSinceEpoch(), now.Nanosecond()), now);
}
