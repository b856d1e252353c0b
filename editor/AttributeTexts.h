#pragma once

#include "platform/text/DateTime.h"

#include <cstdint>
#include <string>

// The texts of the attribute fields: dates day first, 24-hour times, grouped sizes, the same
// whatever the user's locale.
namespace AttributeTexts {

// "05/03/2021"
std::string dateText(const platform::DateTime& value);
// "09:07:03"
std::string timeText(const platform::DateTime& value);
// "1,234,567"
std::string sizeText(std::uint64_t bytes);

// Reads a date field ("day/month/year") and a time field ("hour:minute:second") into a DateTime;
// raises InvalidArgumentException with the message of the first part out of range. A missing part
// counts as 0; a part that is not a number, or does not fit a 64-bit integer, is out of range.
platform::DateTime readDateTime(const std::string& dateField, const std::string& timeField);

} // namespace AttributeTexts
