#include "preferences/UpdateAnswer.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <string_view>

namespace UpdateAnswer {

namespace {

constexpr std::string_view digits = "0123456789";

bool isDigit(char c)
{
    return digits.find(c) != std::string_view::npos;
}

// Where the run of digits that starts at `position` ends.
std::size_t endOfDigits(std::string_view text, std::size_t position)
{
    return std::min(text.find_first_not_of(digits, position), text.size());
}

// Does a "." and a digit follow at `position`?
bool dottedPartAt(std::string_view text, std::size_t position)
{
    return position + 1 < text.size() && text[position] == '.' && isDigit(text[position + 1]);
}

// Compares two runs of digits as numbers, however long they are: negative, zero or positive.
int compareNumbers(std::string_view first, std::string_view second)
{
    first.remove_prefix(std::min(first.find_first_not_of('0'), first.size()));
    second.remove_prefix(std::min(second.find_first_not_of('0'), second.size()));
    if (first.size() != second.size())
        return first.size() < second.size() ? -1 : 1;
    return first.compare(second);
}

} // namespace

bool announcesNewerVersion(const std::string& answer, const std::string& applicationName,
    std::int64_t majorVersion, std::int64_t minorVersion)
{
    if (!platform::containsIgnoringCase(answer, applicationName))
        return false;
    const std::string runningMajor = platform::Str(majorVersion);
    const std::string runningMinor = platform::Str(minorVersion);
    const std::string_view text = answer;
    std::size_t position = 0;
    for (std::size_t majorStart = text.find_first_of(digits); majorStart != std::string_view::npos;
         majorStart = text.find_first_of(digits, position)) {
        position = endOfDigits(text, majorStart);
        if (!dottedPartAt(text, position))
            continue;
        const std::string_view major = text.substr(majorStart, position - majorStart);
        const std::size_t minorStart = position + 1;
        position = endOfDigits(text, minorStart);
        const std::string_view minor = text.substr(minorStart, position - minorStart);
        const int byMajor = compareNumbers(major, runningMajor);
        if (byMajor > 0 || (byMajor == 0 && compareNumbers(minor, runningMinor) > 0))
            return true;
        // The further parts of "9.1.2" are no version of their own.
        while (dottedPartAt(text, position))
            position = endOfDigits(text, position + 1);
    }
    return false;
}

} // namespace UpdateAnswer
