#pragma once

#include <cstdint>
#include <string>

// The rule the update check applies to the server's answer.
namespace UpdateAnswer {

// Does the answer announce a version newer than the running one? The version is the first number
// "major.minor" after an occurrence of the application's name (letter case ignored); digits that
// go on from the name's own ("Tool 10" in "Tool 10.5") belong to the name. It is newer when
// greater than the running version, the parts compared as numbers: 9.10 and 10.0 are newer than
// 9.2, 8.5 is not. Of a longer dotted number ("9.1.2") the first two parts count. An answer
// without the name, or without a version after it, announces nothing.
bool announcesNewerVersion(const std::string& answer, const std::string& applicationName,
    std::int64_t majorVersion, std::int64_t minorVersion);

} // namespace UpdateAnswer
