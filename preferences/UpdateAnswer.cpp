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

// Where the digits and the further ".digits" parts that start at `position` end.
std::size_t endOfNumber(std::string_view text, std::size_t position)
{
    position = endOfDigits(text, position);
    while (dottedPartAt(text, position))
        position = endOfDigits(text, position + 1);
    return position;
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

// Is the version "major.minor" greater than the running one?
bool isNewer(std::string_view major, std::string_view minor, std::int64_t runningMajor,
    std::int64_t runningMinor)
{
    const int byMajor = compareNumbers(major, platform::Str(runningMajor));
    return byMajor > 0 || (byMajor == 0 && compareNumbers(minor, platform::Str(runningMinor)) > 0);
}

} // namespace

bool announcesNewerVersion(const std::string& answer, const std::string& applicationName,
    std::int64_t majorVersion, std::int64_t minorVersion)
{
    // Both in lower case, so the name is found whatever its letter case; digits and points stay.
    const std::string name = platform::Lowercase(applicationName);
    const std::string lowered = platform::Lowercase(answer);
    const std::string_view text = lowered;
    if (name.empty())
        return false;
    // A name that ends in a digit or a point goes on with the number that follows it.
    const bool nameEndsInANumber = isDigit(name.back()) || name.back() == '.';
    std::size_t position = text.find(name);
    while (position < text.size()) {
        if (text.compare(position, name.size(), name) == 0) {
            position += name.size();
            if (nameEndsInANumber)
                position = endOfNumber(text, position);
        } else if (isDigit(text[position])) {
            const std::size_t majorEnd = endOfDigits(text, position);
            if (dottedPartAt(text, majorEnd)) {
                const std::size_t minorEnd = endOfDigits(text, majorEnd + 1);
                return isNewer(text.substr(position, majorEnd - position),
                    text.substr(majorEnd + 1, minorEnd - majorEnd - 1), majorVersion, minorVersion);
            }
            position = majorEnd;
        } else {
            ++position;
        }
    }
    return false;
}

} // namespace UpdateAnswer
