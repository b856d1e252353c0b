/*
 * Checks AttributeTexts against tables: readDateTime turning a day/month/year text and an
 * hour:minute:second text into a platform::DateTime or throwing InvalidArgumentException with a
 * message, dateText and timeText writing such a value back out, and sizeText grouping digits. Each
 * table row is checked inside a SCOPED_TRACE, so a failure names its input.
 */
#include "editor/AttributeTexts.h"
#include "platform/errors/RuntimeException.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

struct ReadCase {
    const char* date;
    const char* time;
    // Empty when the pair is read; then the parts it gives.
    const char* message;
    // Rows that expect an error leave all six at zero; rows that expect a value may omit the
    // trailing ones, so a missing time reads as midnight.
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::string describe(const ReadCase& c)
{
    // Quotes both texts so blanks and empty strings stay visible in a failure's trace.
    return "\"" + std::string(c.date) + "\" \"" + c.time + "\"";
}

} // namespace

TEST(AttributeTextsTest, ReadDateTimeTable)
{
    // The error rows show the order of checks: "00/00/0000" and "xx/xx/xx" fail on the month
    // although the day and year are bad too, so the month is checked before the others. Example:
    // "1/2/20" with "5:7" gives day 1, month 2, year 20, 5:07 with seconds at 0.
    const ReadCase cases[] = {
        { "05/03/2021", "09:07:03", "", 2021, 3, 5, 9, 7, 3 },
        { "29/02/2000", "00:00:00", "", 2000, 2, 29 },
        { "29/02/1900", "00:00:00", "Day out of range" },
        { "31/04/2024", "00:00:00", "Day out of range" },
        { "00/00/0000", "00:00:00", "Month out of range" },
        { "12/31/2024", "00:00:00", "Month out of range" },
        { "1/2/20", "5:7", "", 20, 2, 1, 5, 7, 0 },
        { "01/01/2024", "24:00:00", "Hour out of range" },
        { "01/01/2024", "12:60:00", "Minute out of range" },
        { "01/01/2024", "12:00:60", "Second out of range" },
        { "31/12/2024", "23:59:59", "", 2024, 12, 31, 23, 59, 59 },
        { "31/12/2024", "", "", 2024, 12, 31 },
        { "", "12:00:00", "Month out of range" },
        { "", "", "Month out of range" },
        // Two-digit years are years of the first century.
        { "15/06/99", "", "", 99, 6, 15 },
        { "15/06/00", "", "Year out of range" },
        // Blanks around a part, decimals truncated toward zero, fields past the third ignored.
        { " 5 / 3 / 2021 ", " 9 : 7 : 3 ", "", 2021, 3, 5, 9, 7, 3 },
        { "5.9/3.2/2021.7", "9.99:7.5:3.1", "", 2021, 3, 5, 9, 7, 3 },
        { "5/3/2021/extra", "9:7:3:extra", "", 2021, 3, 5, 9, 7, 3 },
        { "5/3/2e3", "", "", 2000, 3, 5 },
        { "5/3/2021", "-0.5:0:0", "", 2021, 3, 5 },
        // Letters make their own part fail, in the order of the checks.
        { "05/March/2021", "", "Month out of range" },
        { "05/03/twenty", "", "Year out of range" },
        { "5th/03/2021", "", "Day out of range" },
        { "05/03/2021", "nine:00:00", "Hour out of range" },
        { "05/03/2021", "09:7m:00", "Minute out of range" },
        { "05/03/2021", "09:07:3s", "Second out of range" },
        { "xx/xx/xx", "xx:xx:xx", "Month out of range" },
        { "5/3/2021", "9,5:00:00", "Hour out of range" },
        // Negative numbers.
        { "-5/03/2021", "", "Day out of range" },
        { "05/-3/2021", "", "Month out of range" },
        { "05/03/-2021", "", "Year out of range" },
        { "05/03/2021", "-1:00:00", "Hour out of range" },
        // Numbers too large for a 64-bit integer, or for the calendar.
        { "05/03/9223372036854775807", "", "Year out of range" },
        { "05/03/9223372036854775808", "", "Year out of range" },
        { "05/03/1e300", "", "Year out of range" },
        { "05/03/1e400", "", "Year out of range" },
        { "05/03/-1e400", "", "Year out of range" },
        { "05/03/2021", "1e19:00:00", "Hour out of range" },
        { "05/03/2021", "00:00:-9223372036854775809", "Second out of range" },
        { "05/99999999999999999999/2021", "", "Month out of range" },
        { "05/03/9999999999999", "", "Year out of range" },
        { "05/03/inf", "", "Year out of range" },
        { "05/03/nan", "", "Year out of range" },
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(describe(c));
        try {
            // A row that expects an error but reads fine fails on the next line, which prints what
            // was read.
            const platform::DateTime value = AttributeTexts::readDateTime(c.date, c.time);
            EXPECT_EQ(std::string(c.message), "") << "read as " << AttributeTexts::dateText(value)
                                                  << " " << AttributeTexts::timeText(value);
            EXPECT_EQ(
                value, platform::DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second));
        } catch (const platform::InvalidArgumentException& error) {
            // A row that expects a value but throws fails here, its message compared with an empty
            // string.
            EXPECT_EQ(error.Message, c.message);
        }
    }
}

TEST(AttributeTextsTest, DateAndTimeTextsRoundTrip)
{
    struct TextCase {
        std::int64_t year, month, day, hour, minute, second;
        const char* date;
        const char* time;
    };
    const TextCase cases[] = {
        { 2021, 3, 5, 9, 7, 3, "05/03/2021", "09:07:03" },
        { 2024, 12, 31, 0, 0, 0, "31/12/2024", "00:00:00" },
        { 2024, 12, 31, 23, 59, 59, "31/12/2024", "23:59:59" },
        { 20, 2, 1, 5, 7, 0, "01/02/0020", "05:07:00" },
        { 12345, 10, 11, 12, 13, 14, "11/10/12345", "12:13:14" },
    };
    // The same texts are expected under both zones, so neither writing nor reading may shift the
    // value by the local offset.
    for (const char* zone : { "UTC", "Europe/Paris" }) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        for (const TextCase& c : cases) {
            const platform::DateTime value(c.year, c.month, c.day, c.hour, c.minute, c.second);
            EXPECT_EQ(AttributeTexts::dateText(value), c.date);
            EXPECT_EQ(AttributeTexts::timeText(value), c.time);
            // Reading the written texts back must give the starting value, including a year padded
            // to "0020" and the five-digit year 12345.
            EXPECT_EQ(AttributeTexts::readDateTime(c.date, c.time), value) << c.date;
        }
    }
}

TEST(AttributeTextsTest, SizeTextGroupsTheDigits)
{
    // The separator comes from the running machine's locale, so the expected texts follow it; with
    // a comma, 1234567 becomes "1,234,567".
    const std::string mark = QLocale::system().groupSeparator().toStdString();
    EXPECT_EQ(AttributeTexts::sizeText(0), "0");
    EXPECT_EQ(AttributeTexts::sizeText(999), "999");
    EXPECT_EQ(AttributeTexts::sizeText(1234567), "1" + mark + "234" + mark + "567");
    EXPECT_EQ(AttributeTexts::sizeText(1000000000000),
        "1" + mark + "000" + mark + "000" + mark + "000" + mark + "000");
}
