/*
 * Builds one path segment byte by byte. Unreserved ASCII characters pass through unchanged, and
 * every other byte becomes "%" followed by two uppercase hex digits.
 */
#include "platform/net/URLPathSegment.h"

namespace platform {

namespace {

bool isUnreserved(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
        || c == '.' || c == '_' || c == '~';
}

} // namespace

std::string URLPathSegment(const std::string& text)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    // Inside "." or ".." every byte is escaped, giving "%2E" and "%2E%2E", which a URL resolver no
    // longer reads as the current or parent folder.
    const bool dotSegment = text == "." || text == "..";
    std::string segment;
    for (const char c : text) {
        if (isUnreserved(c) && !dotSegment) {
            segment += c;
        } else {
            // Going through unsigned char makes a byte such as 0xC3 give the indices 12 and 3
            // ("%C3") rather than negative ones.
            const auto byte = static_cast<unsigned char>(c);
            segment += '%';
            segment += hexDigits[byte >> 4];
            segment += hexDigits[byte & 0x0f];
        }
    }
    return segment;
}

} // namespace platform
