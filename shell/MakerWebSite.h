#pragma once

#include <string>

// The maker's web site. Its addresses are given to the browser without a scheme, as they are shown.
namespace MakerWebSite {

// The home page: the host name alone, no path and no trailing "/".
inline constexpr const char* homePage = "www.quorvane.example";

// The pages the Help menu opens besides the home page: the host followed directly by the path.
inline std::string contactPage()
{
    return std::string(homePage) + "/contacts.php";
}

inline std::string documentationPage()
{
    return std::string(homePage) + "/contentsgrid.php";
}

inline std::string translatePage()
{
    return std::string(homePage) + "/translate.php";
}

} // namespace MakerWebSite
