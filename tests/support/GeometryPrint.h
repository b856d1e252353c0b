#pragma once

#include "platform/ui/Control.h"

#include <ostream>

namespace platform {

// What a failing comparison shows of a place: "left, top, width x height".
inline void PrintTo(const Geometry& place, std::ostream* out)
{
    *out << place.left << ", " << place.top << ", " << place.width << " x " << place.height;
}

} // namespace platform
