#pragma once

#include "platform/ui/Control.h"

namespace platform {

// A window's place in screen coordinates, kept where the user can reach it: a frame that the
// available areas of the screens (screensSeam) cover whole comes back unchanged; any other is
// moved onto the area of the screen nearest to it (the one it overlaps most, else the closest),
// and made smaller only where it is larger than that area. Any numbers are safe: nothing
// overflows.
Geometry keepOnScreen(const Geometry& frame);

} // namespace platform
