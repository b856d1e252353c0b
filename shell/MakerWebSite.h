#pragma once

// The maker's web site. Its addresses are given to the browser without a scheme, as they are shown.
namespace MakerWebSite {

// The home page: the host name alone, no path and no trailing "/".
inline constexpr const char* homePage = "www.quorvane.example";

} // namespace MakerWebSite
