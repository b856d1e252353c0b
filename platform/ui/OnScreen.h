#pragma once

#include "platform/ui/Control.h"

namespace platform {

// The frame (in screen coordinates) moved onto the available area of the nearest screen, so that
// a place remembered from a screen that is gone cannot hide a window; resized only where it is
// larger than that area. Unchanged when there is no screen at all.
Geometry keepOnScreen(const Geometry& frame);

} // namespace platform
