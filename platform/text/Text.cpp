/*
 * Text and number helpers over UTF-8 std::string. Numbers are scanned by hand, so only plain
 * decimal forms are accepted, and are then converted with strtod_l under the C locale, so the
 * user's decimal mark has no effect. Formatting supports only an all-zero padding pattern for
 * integers and one fixed grouping pattern for doubles. Case-aware operations decode through Qt and
 * fall back to ASCII rules or exact comparison when the bytes are not valid UTF-8.
 */
#include "platform/text/Text.h"

#include "platform/errors/RuntimeException.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>

namespace platform {

namespace {

constexpr std::string_view blanks = " \t\r\n";
// The only pattern Str(double) accepts; its groups are never read, and the output is always
// grouped by three with the system's separator.
constexpr std::string_view groupingPattern = "###,###,###,###,###";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t position)
{
    while (position < text.size() && isDigit(text[position]))
        ++position;
    return position;
}

// The length of the plain decimal number at the start of the text (optional sign, digits with
// an optional decimal point, optional exponent), 0 when the text does not begin with one.
std::size_t decimalNumberLength(std::string_view text)
{
    std::size_t position = 0;
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
        ++position;
    const std::size_t integralEnd = skipDigits(text, position);
    std::size_t mantissaEnd = integralEnd;
    // Digits may stand on either side of the point: "5.", ".5" and "5.5" are numbers, but "." or
    // "+" alone are not.
    bool hasDigits = integralEnd > position;
    if (mantissaEnd < text.size() && text[mantissaEnd] == '.') {
        const std::size_t fractionEnd = skipDigits(text, mantissaEnd + 1);
        hasDigits = hasDigits || fractionEnd > mantissaEnd + 1;
        mantissaEnd = fractionEnd;
    }
    if (!hasDigits)
        return 0;
    if (mantissaEnd < text.size() && (text[mantissaEnd] == 'e' || text[mantissaEnd] == 'E')) {
        std::size_t exponent = mantissaEnd + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = skipDigits(text, exponent);
        // An "e" without digits is not part of the number.
        if (exponentEnd > exponent)
            return exponentEnd;
    }
    return mantissaEnd;
}

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};

// The program runs under the user's locale, whose decimal mark may not be a point.
locale_t cLocale()
{
    // Made once and freed at exit; a null result from newlocale is reported as bad_alloc.
    static const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> locale(
        newlocale(LC_ALL_MASK, "C", locale_t {}));
    if (!locale)
        throw std::bad_alloc();
    return locale.get();
}

// The value of a text that decimalNumberLength accepted whole; out of range values give an
// infinity or zero.
double decimalValue(std::string_view number)
{
    // strtod_l needs a terminated string, and the view may end in the middle of a longer text.
    const std::string terminated(number);
    return strtod_l(terminated.c_str(), nullptr, cLocale());
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // Example: "  a b \n" gives "a b", keeping the inner blank.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string groupedByThree(std::string_view digits, const std::string& mark)
{
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Example: "1234567" has 7 digits, and marks go before indices 1 and 4, where 6 and 3
        // digits remain, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += mark;
        result += digits[i];
    }
    return result;
}

std::optional<QString> decodedUtf8(const std::string& text)
{
    // A byte order mark is a character of the text, not a header to drop.
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    // Any invalid sequence makes the whole text count as not UTF-8 rather than being replaced.
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace

std::string Str(std::int64_t value, const std::string& pattern)
{
    // Only patterns made of zeros pass, and the empty one gives no padding. Example: Str(-42,
    // "0000") pads 42 to "0042" and gives "-0042", with the sign outside the width.
    if (pattern.find_first_not_of('0') != std::string::npos)
        throw InvalidArgumentException("Unsupported number pattern \"" + pattern + "\"");
    // The magnitude in unsigned arithmetic: the smallest int64 has no positive counterpart.
    const std::uint64_t magnitude
        = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    // For the smallest int64 the subtraction wraps to 2^63, giving "9223372036854775808".
    std::string digits = std::to_string(magnitude);
    if (digits.size() < pattern.size())
        digits.insert(0, pattern.size() - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string Str(double value, const std::string& pattern)
{
    if (pattern != groupingPattern)
        throw InvalidArgumentException("Unsupported number pattern \"" + pattern + "\"");
    if (!std::isfinite(value))
        throw InvalidArgumentException("Cannot format a number that is not finite");
    // Adding 0.0 turns a rounded -0 into 0.
    const double rounded = std::round(value) + 0.0;
    // Enough for the largest double written out in full.
    char buffer[400];
    // Fixed notation with precision 0 writes every integer digit and no exponent; the sign is
    // added after grouping.
    const auto [end, error] = std::to_chars(
        buffer, buffer + sizeof buffer, std::fabs(rounded), std::chars_format::fixed, 0);
    if (error != std::errc())
        throw InvalidArgumentException("Cannot format the number");
    // Read from the system locale on each call; it may take several UTF-8 bytes, so it is inserted
    // as a string.
    const std::string mark = QLocale::system().groupSeparator().toStdString();
    const std::string grouped = groupedByThree(std::string_view(buffer, end), mark);
    return rounded < 0 ? "-" + grouped : grouped;
}

std::string NthField(const std::string& text, const std::string& separator, std::int64_t n)
{
    // Fields count from 1, so n of 0 or below gives the empty text.
    if (n < 1)
        return {};
    // An empty separator never splits: the whole text is field 1, and there is no other.
    if (separator.empty())
        return n == 1 ? text : std::string();
    std::size_t start = 0;
    // Example: NthField("a,,b", ",", 3) skips "a" and the empty field 2 and gives "b"; asking for
    // field 5 gives the empty text.
    for (std::int64_t field = 1; field < n; ++field) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string::npos)
            return {};
        start = found + separator.size();
    }
    const std::size_t end = text.find(separator, start);
    // The last field runs to the end of the text.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::optional<double> CDbl(const std::string& text)
{
    const std::string_view number = trimmed(text);
    // Blank or empty text reads as 0, not as a failure.
    if (number.empty())
        return 0.0;
    // The whole trimmed text must be the number, so "12abc", "0x10", "inf" and "1e" give nullopt.
    if (decimalNumberLength(number) != number.size())
        return std::nullopt;
    return decimalValue(number);
}

double Val(const std::string& text)
{
    // Only leading blanks are skipped. For an all-blank text find returns npos, and min clamps it
    // to the size, leaving an empty rest.
    const std::string_view rest
        = std::string_view(text).substr(std::min(text.size(), text.find_first_not_of(blanks)));
    const std::size_t length = decimalNumberLength(rest);
    // Reads the longest leading number and ignores what follows: "12.5kg" gives 12.5, "0x10" gives
    // 0, and "abc" gives 0.
    return length == 0 ? 0.0 : decimalValue(rest.substr(0, length));
}

std::string Replace(
    const std::string& text, const std::string& find, const std::string& replacement)
{
    // Only the first occurrence is replaced; an empty find changes nothing.
    const std::size_t found = find.empty() ? std::string::npos : text.find(find);
    if (found == std::string::npos)
        return text;
    std::string result = text;
    return result.replace(found, find.size(), replacement);
}

std::string ReplaceAll(
    const std::string& text, const std::string& find, const std::string& replacement)
{
    if (find.empty())
        return text;
    std::string result;
    std::size_t start = 0;
    // The search resumes after each match, so inserted text is never searched again: replacing "a"
    // with "aa" in "aa" gives "aaaa".
    for (std::size_t found = text.find(find); found != std::string::npos;
         found = text.find(find, start)) {
        result.append(text, start, found - start).append(replacement);
        start = found + find.size();
    }
    return result.append(text, start);
}

std::string Lowercase(const std::string& text)
{
    // Valid UTF-8 gets Unicode lowering. Other text has only ASCII A-Z lowered, and every other
    // byte stays as it is.
    if (const std::optional<QString> decoded = decodedUtf8(text))
        return decoded->toLower().toUtf8().toStdString();
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string withoutControlCharacters(const std::string& text)
{
    std::string result = text;
    // Removes bytes below 0x20, tabs and line breaks included, and DEL; bytes of 0x80 and above
    // are kept, so UTF-8 sequences survive.
    std::erase_if(result, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return result;
}

std::string Trim(const std::string& text)
{
    return std::string(trimmed(text));
}

bool textEquals(const std::string& a, const std::string& b)
{
    // Identical bytes match even when they are not valid UTF-8.
    if (a == b)
        return true;
    const std::optional<QString> first = decodedUtf8(a);
    const std::optional<QString> second = decodedUtf8(b);
    // Bytes that are not UTF-8 have no letter case to ignore.
    if (!first || !second)
        return false;
    // Compared with Qt's case-insensitive comparison on the decoded text, so "ÄBC" equals "äbc".
    return first->compare(*second, Qt::CaseInsensitive) == 0;
}

} // namespace platform
