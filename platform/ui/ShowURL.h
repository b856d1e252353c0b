#pragma once

#include "platform/base/Seam.h"

#include <string>

namespace platform {

// Opens the address in the user's default web browser, through the desktop's own handler. An
// address without a scheme ("www.example.com/page") opens as http. An address that makes no URL
// raises InvalidArgumentException; a desktop that cannot open it, UnsupportedOperationException.
void ShowURL(const std::string& address);
// Hands the full URL to the desktop; false when it could not be opened.
Seam<bool(const std::string& url)>& showURLSeam();

} // namespace platform
