#pragma once

#include <string>

namespace platform {

// The text as one segment of a URL's path: every byte but the unreserved characters (ASCII
// letters and digits, "-", ".", "_", "~") percent-encoded, and "." or ".." encoded whole, so
// that no text can reach another path.
std::string URLPathSegment(const std::string& text);

} // namespace platform
