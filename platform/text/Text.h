#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Text and number helpers. Texts are UTF-8 byte strings; bytes that are not valid UTF-8 are kept
// as they are.
namespace platform {

// The platform's line ending.
inline constexpr const char* EndOfLine = "\n";

// An integer as text with a picture pattern: "" gives plain decimal (leading minus sign, no
// grouping), "00" and "0000" pad with leading zeros to that many digits.
std::string Str(std::int64_t value, const std::string& pattern = {});

// A number as text with the grouping pattern "###,###,###,###,###": the integral part with its
// digits grouped by three with the locale's grouping mark; no decimals.
std::string Str(double value, const std::string& pattern);

// The n-th field (1-based) of the text split at every occurrence of the separator; empty when the
// text has fewer fields or n < 1.
std::string NthField(const std::string& text, const std::string& separator, std::int64_t n);

// The text as a number: blanks around it are ignored, an empty or blank text gives 0; a plain
// decimal number (optional sign, digits, decimal point, exponent) gives its value; anything else
// is not a number (nullopt).
std::optional<double> CDbl(const std::string& text);

// The number at the start of the text (after leading blanks); 0 when it does not begin with one.
double Val(const std::string& text);

// The text with the first occurrence of `find` replaced, or unchanged without one.
std::string Replace(
    const std::string& text, const std::string& find, const std::string& replacement);

// The text with every occurrence of `find` replaced, from left to right.
std::string ReplaceAll(
    const std::string& text, const std::string& find, const std::string& replacement);

// The text in lower case; in a text that is not valid UTF-8 only the ASCII letters are lowered.
std::string Lowercase(const std::string& text);

// The text without its ASCII control characters (line breaks, tabs, NUL, DEL...).
std::string withoutControlCharacters(const std::string& text);

// The text without white space at both ends.
std::string Trim(const std::string& text);

// Text equality with letter case ignored.
bool textEquals(const std::string& a, const std::string& b);

} // namespace platform
