#pragma once

#include "platform/base/Seam.h"

#include <cstdint>

namespace platform {

// The older date type that file dates are written with: an instant in seconds since the Unix
// epoch (UTC) plus the local zone's offset from GMT at that instant, in hours.
struct Date {
    std::int64_t secondsSinceEpoch = 0;
    double GMTOffset = 0;
};

// A calendar date and clock time in the current local time zone.
class DateTime {
public:
    // Checks, in this order, raising InvalidArgumentException with the message of the first that
    // fails: "Month out of range" (1..12), "Year out of range" (>= 1), "Day out of range" (1..the
    // month's length, Gregorian leap years), "Hour out of range" (0..23), "Minute out of range"
    // (0..59), "Second out of range" (0..59). The nanosecond is not checked. A value the local
    // calendar cannot represent raises InvalidArgumentException too.
    DateTime(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
        std::int64_t minute, std::int64_t second, std::int64_t nanosecond = 0);

    // The current local date and time, through the clock seam.
    static DateTime Now();
    static Seam<DateTime()>& clock();

    // The local date and time of an instant.
    static DateTime fromSecondsSinceEpoch(std::int64_t seconds, std::int64_t nanoseconds = 0);

    std::int64_t Year() const { return year_; }
    std::int64_t Month() const { return month_; }
    std::int64_t Day() const { return day_; }
    std::int64_t Hour() const { return hour_; }
    std::int64_t Minute() const { return minute_; }
    std::int64_t Second() const { return second_; }
    std::int64_t Nanosecond() const { return nanosecond_; }

    std::int64_t secondsSinceEpoch() const { return secondsSinceEpoch_; }

    // The older Date of the same instant.
    Date toDate() const;

    bool operator==(const DateTime& other) const = default;

private:
    DateTime() = default;

    std::int64_t year_ = 1, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
    std::int64_t nanosecond_ = 0;
    std::int64_t secondsSinceEpoch_ = 0;
    // The local zone's offset from GMT at this instant, in seconds.
    std::int64_t gmtOffsetSeconds_ = 0;
};

} // namespace platform
