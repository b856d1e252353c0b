/*
 * Checks the text helpers: Str with the empty, zero-padded and grouping patterns, NthField, the
 * strict CDbl and the prefix-reading Val, Replace for the first occurrence and ReplaceAll for
 * every one, Lowercase, withoutControlCharacters, Trim and textEquals, which ignores letter case.
 * Most tests run a table of cases and name the failing input in the message. The number readers
 * are also run under a locale whose decimal mark is a comma, to show they still read a point.
 */
#include "platform/text/Text.h"
#include "platform/errors/RuntimeException.h"

#include "TempFolder.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace platform;

namespace {

// Fifteen digit places in groups of three; longer numbers still print every digit.
constexpr const char* grouping = "###,###,###,###,###";

struct StrCase {
    std::int64_t value;
    const char* pattern;
    const char* expected;
};

struct FieldCase {
    const char* text;
    const char* separator;
    // Fields count from 1.
    std::int64_t n;
    const char* expected;
};

struct NumberCase {
    const char* text;
    // std::nullopt when the text must be refused.
    std::optional<double> expected;
};

struct ValCase {
    const char* text;
    double expected;
};

struct EqualsCase {
    std::string a;
    std::string b;
    bool expected;
};

} // namespace

TEST(TextTest, StrWritesPlainDecimalAndZeroPaddedPatterns)
{
    // With "00" or "0000" a value is padded with zeros to the pattern's width, the minus sign
    // ahead of the padding: -5 gives -05. Wider values keep all their digits, and int64 min prints
    // in full.
    const StrCase cases[] = {
        { 0, "", "0" },
        { 91, "", "91" },
        { -1, "", "-1" },
        { 1234567, "", "1234567" },
        { std::numeric_limits<std::int64_t>::max(), "", "9223372036854775807" },
        { std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808" },
        { 5, "00", "05" },
        { 0, "00", "00" },
        { 12, "00", "12" },
        { 123, "00", "123" },
        { -5, "00", "-05" },
        { 20, "0000", "0020" },
        { 2021, "0000", "2021" },
        { 12345, "0000", "12345" },
        { std::numeric_limits<std::int64_t>::min(), "0000", "-9223372036854775808" },
    };
    for (const StrCase& c : cases)
        EXPECT_EQ(Str(c.value, c.pattern), c.expected)
            << c.value << " with \"" << c.pattern << "\"";
}

TEST(TextTest, StrRejectsPatternsItDoesNotKnow)
{
    // "#0" is refused for an integer, "00" for a double, and the grouping pattern for infinity and
    // NaN.
    EXPECT_THROW(Str(std::int64_t(5), "#0"), InvalidArgumentException);
    EXPECT_THROW(Str(5.0, "00"), InvalidArgumentException);
    EXPECT_THROW(Str(std::numeric_limits<double>::infinity(), grouping), InvalidArgumentException);
    EXPECT_THROW(Str(std::nan(""), grouping), InvalidArgumentException);
}

TEST(TextTest, StrGroupsTheIntegralDigitsByThreeWithTheLocaleMark)
{
    // The mark comes from the system locale, so the expected texts are built with it.
    const std::string mark = QLocale::system().groupSeparator().toStdString();
    const QLocale::Language language = QLocale::system().language();
    // The comma is asserted only for the C and English locales.
    if (language == QLocale::C || language == QLocale::English) {
        EXPECT_EQ(mark, ",");
    }
    // Values are rounded to whole numbers: 1234.6 gives 1, mark, 235, and -0.4 gives 0 without a
    // sign. A double cannot hold 18446744073709551615 and stores 2^64 instead, so the last group
    // is 616.
    const std::pair<double, std::string> cases[] = {
        { 0, "0" },
        { 7, "7" },
        { 999, "999" },
        { 1000, "1" + mark + "000" },
        { 1234567, "1" + mark + "234" + mark + "567" },
        { 123456, "123" + mark + "456" },
        { 1234.6, "1" + mark + "235" },
        { 0.4, "0" },
        { -0.4, "0" },
        { -1234, "-1" + mark + "234" },
        // The largest file size: every digit, past the pattern's fifteen.
        { 18446744073709551615.0,
            "18" + mark + "446" + mark + "744" + mark + "073" + mark + "709" + mark + "551" + mark
                + "616" },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Str(value, grouping), expected) << value;
}

TEST(TextTest, NthFieldSplitsAtEverySeparator)
{
    // Counts of 0, negative counts and counts past the last field give "". Adjacent separators
    // make an empty field, and a separator at either end makes an empty first or last field; an
    // empty separator leaves the whole text as field 1.
    const FieldCase cases[] = {
        { "05/03/2021", "/", 1, "05" },
        { "05/03/2021", "/", 2, "03" },
        { "05/03/2021", "/", 3, "2021" },
        { "05/03/2021", "/", 4, "" },
        { "05/03/2021", "/", 0, "" },
        { "05/03/2021", "/", -1, "" },
        { "a//b", "/", 2, "" },
        { "a//b", "/", 3, "b" },
        { "/a", "/", 1, "" },
        { "a/", "/", 2, "" },
        { "", "/", 1, "" },
        { "abc", "/", 1, "abc" },
        { "one = two = three", " = ", 2, "two" },
        { "one = two = three", " = ", 3, "three" },
        { "abc", "", 1, "abc" },
        { "abc", "", 2, "" },
        { "a/b", "/", std::numeric_limits<std::int64_t>::max(), "" },
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(NthField(c.text, c.separator, c.n), c.expected)
            << "\"" << c.text << "\" at \"" << c.separator << "\" field " << c.n;
}

TEST(TextTest, CDblReadsOnlyWholePlainDecimalNumbers)
{
    // White space around the number is skipped, and blank text reads as 0. Anything but one plain
    // decimal number gives std::nullopt, including hexadecimal, infinity and NaN forms, commas,
    // inner spaces and an exponent without digits.
    const NumberCase cases[] = {
        { "", 0.0 },
        { "   ", 0.0 },
        { "\t\r\n", 0.0 },
        { "42", 42.0 },
        { " 42 ", 42.0 },
        { "\t7\n", 7.0 },
        { "-3.5", -3.5 },
        { "+2", 2.0 },
        { "2.", 2.0 },
        { ".5", 0.5 },
        { "1e3", 1000.0 },
        { "1E-2", 0.01 },
        { "2e+2", 200.0 },
        { "0007", 7.0 },
        { "12abc", std::nullopt },
        { "abc", std::nullopt },
        { "1,5", std::nullopt },
        { "1 000", std::nullopt },
        { "0x10", std::nullopt },
        { "inf", std::nullopt },
        { "-infinity", std::nullopt },
        { "nan", std::nullopt },
        { ".", std::nullopt },
        { "-", std::nullopt },
        { "1e", std::nullopt },
        { "e5", std::nullopt },
        { "1.2.3", std::nullopt },
        { "--1", std::nullopt },
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(CDbl(c.text), c.expected) << "\"" << c.text << "\"";
}

TEST(TextTest, CDblGivesAnInfinityForANumberTooLargeForADouble)
{
    // Out-of-range values are not refused: they overflow to an infinity of their sign, or
    // underflow to 0.
    EXPECT_EQ(CDbl("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(CDbl("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(CDbl("1e-400"), 0.0);
}

TEST(TextTest, ValReadsTheNumberAtTheStart)
{
    // Val reads as much of a number as begins the text and ignores the rest: "1ex" gives 1,
    // because an e without digits is no exponent. Text that does not start with a number gives 0,
    // even the hexadecimal, infinity and NaN forms that strtod reads.
    const ValCase cases[] = {
        { "12.9abc", 12.9 },
        { "-3.7", -3.7 },
        { "abc", 0.0 },
        { " 42", 42.0 },
        { "\t42 and more", 42.0 },
        { "", 0.0 },
        { "   ", 0.0 },
        { "100", 100.0 },
        { "-1", -1.0 },
        { "1e3x", 1000.0 },
        { "1ex", 1.0 },
        { "5.", 5.0 },
        { "1,5", 1.0 },
        { "0x10", 0.0 },
        { "inf", 0.0 },
        { "nan", 0.0 },
        { "-", 0.0 },
        { "True", 0.0 },
    };
    for (const ValCase& c : cases)
        EXPECT_EQ(Val(c.text), c.expected) << "\"" << c.text << "\"";
}

TEST(TextTest, NumbersReadAPointWhateverTheLocale)
{
    // The program runs under the user's locale, whose decimal mark may be a comma.
    TempFolder locales;
    // localedef builds the German locale into the temporary folder, so nothing has to be
    // installed.
    const std::string build = "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8") + "'";
    // If localedef is missing or fails, the test is skipped.
    if (std::system(build.c_str()) != 0)
        GTEST_SKIP() << "cannot build a German locale with localedef";
    // LOCPATH makes setlocale look for locales in the temporary folder.
    setenv("LOCPATH", locales.path().c_str(), 1);
    // Copied into a std::string because the next setlocale call may overwrite the text the
    // returned pointer points to.
    const std::string previous = setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    // strtod stopping at the point and giving 2 shows that the locale in effect uses a comma.
    ASSERT_EQ(std::strtod("2.5", nullptr), 2.0) << "the locale's decimal mark is not a comma";
    EXPECT_EQ(CDbl("2.5"), 2.5);
    EXPECT_EQ(CDbl("2,5"), std::nullopt);
    EXPECT_EQ(Val("2.5"), 2.5);
    // Put back so that later tests read numbers under the former locale.
    setlocale(LC_NUMERIC, previous.c_str());
}

TEST(TextTest, ReplaceChangesOnlyTheFirstOccurrence)
{
    // The search is case-sensitive: ".app" does not match ".APP". An empty find leaves the text as
    // it is, and "aaa" with "a" turned into "aa" changes only the first a, giving "aaaa".
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        { "Files contained in \"%FOLDERNAME%\"", "%FOLDERNAME%", "Music",
            "Files contained in \"Music\"" },
        { "a.app.app", ".app", "", "a.app" },
        { "Sample.APP", ".app", "", "Sample.APP" },
        { "no match", "x", "y", "no match" },
        { "abc", "", "x", "abc" },
        { "", "a", "b", "" },
        { "aaa", "a", "aa", "aaaa" },
    };
    for (const auto& [text, find, replacement, expected] : cases)
        EXPECT_EQ(Replace(text, find, replacement), expected) << text;
}

TEST(TextTest, ReplaceAllChangesEveryOccurrenceOnce)
{
    // Matches are found left to right without overlap, and replaced text is not searched again:
    // "aaa" with "aa" turned into "b" gives "ba", and "a" turned into "aa" gives six a's without
    // looping.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        { "My Big Tool", " ", "", "MyBigTool" },
        { " a  b ", " ", "", "ab" },
        { "aaa", "aa", "b", "ba" },
        { "aaa", "a", "aa", "aaaaaa" },
        { "abc", "", "x", "abc" },
        { "", "a", "b", "" },
    };
    for (const auto& [text, find, replacement, expected] : cases)
        EXPECT_EQ(ReplaceAll(text, find, replacement), expected) << text;
}

TEST(TextTest, LowercaseLowersLettersOfEveryScript)
{
    // The hex escapes sit in separate literals because \x takes every hex digit after it, so
    // "\xffAB" would be a single escape.
    const std::pair<std::string, std::string> cases[] = {
        { "Attribute Editor #2", "attribute editor #2" },
        { "ÉDITEUR ΩMEGA", "éditeur ωmega" },
        { "", "" },
        // Only the ASCII letters of a text that is not UTF-8; its other bytes stay.
        { "\xff"
          "AB\xc3",
            "\xff"
            "ab\xc3" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Lowercase(text), expected) << text;
}

TEST(TextTest, WithoutControlCharactersKeepsEveryOtherCharacter)
{
    // CR and LF are removed, and the parts around them are joined.
    EXPECT_EQ(withoutControlCharacters("Tool\r\nX-Injected: yes"), "ToolX-Injected: yes");
    // The length 8 keeps the NUL and the d after it, which a plain literal would cut off; the
    // literal is split after \x7f so that c is not read as a hex digit.
    EXPECT_EQ(withoutControlCharacters(std::string("a\tb\x7f"
                                                   "c\x01\0d",
                  8)),
        "abcd");
    // Printable ASCII and non-ASCII letters are kept.
    EXPECT_EQ(withoutControlCharacters("Éditeur #1 ~"), "Éditeur #1 ~");
}

TEST(TextTest, TrimRemovesWhiteSpaceAtBothEnds)
{
    // White space inside the text is kept.
    const std::pair<const char*, const char*> cases[] = {
        { "  key  ", "key" },
        { "\t\r\nvalue\r\n", "value" },
        { "inner  space", "inner  space" },
        { " a b ", "a b" },
        { "", "" },
        { " \t \r\n ", "" },
        { "x", "x" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Trim(text), expected) << "\"" << text << "\"";
}

TEST(TextTest, TextEqualsIgnoresLetterCase)
{
    // Letters of any script match across case, but a letter whose upper case is two letters does
    // not: "Straße" differs from "STRASSE". Invalid UTF-8, overlong and surrogate forms included,
    // compares byte for byte, and a leading byte order mark counts. The NUL cases, built with
    // explicit lengths, show that text after a NUL is compared.
    const EqualsCase cases[] = {
        { "True", "true", true },
        { "TRUE", "tRuE", true },
        { "True", "True ", false },
        { "1", "True", false },
        { "", "", true },
        { "aevt", "AEVT", true },
        { "Été", "éTÉ", true },
        { "Straße", "STRASSE", false },
        { "Ωμέγα", "ΩΜΈΓΑ", true },
        { "abc", "abd", false },
        // Invalid UTF-8 compares byte for byte.
        { "\xff"
          "A",
            "\xff"
            "A",
            true },
        { "\xff"
          "A",
            "\xff"
            "a",
            false },
        { "\xc3", "\xe3", false },
        // Overlong and surrogate encodings are not UTF-8.
        { "\xc1\x81", "A", false },
        { "\xed\xa0\x80", "\xed\xa0\x81", false },
        // A byte order mark is a character like any other.
        { "\xef\xbb\xbf"
          "abc",
            "abc", false },
        { std::string("a\0b", 3), std::string("A\0B", 3), true },
        { std::string("a\0b", 3), "a", false },
    };
    // Each pair is checked both ways, so the comparison must give the same answer in either order.
    for (const EqualsCase& c : cases) {
        EXPECT_EQ(textEquals(c.a, c.b), c.expected) << "\"" << c.a << "\" and \"" << c.b << "\"";
        EXPECT_EQ(textEquals(c.b, c.a), c.expected) << "\"" << c.b << "\" and \"" << c.a << "\"";
    }
}
