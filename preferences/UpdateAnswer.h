#pragma once

#include <cstdint>
#include <string>

// The rule the update check applies to the server's answer.
namespace UpdateAnswer {

// Does the answer announce a version newer than the running one? It must name the application
// (letter case ignored) and hold a version "major.minor" greater than the running one, the two
// parts compared as numbers: 9.10 and 10.0 are newer than 9.2, 8.5 is not. Of a longer dotted
// number ("9.1.2") the first two parts count.
bool announcesNewerVersion(const std::string& answer, const std::string& applicationName,
    std::int64_t majorVersion, std::int64_t minorVersion);

} // namespace UpdateAnswer
