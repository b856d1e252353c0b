#pragma once

#include "platform/runtime/Seam.h"
#include "platform/ui/Control.h"

#include <vector>

namespace platform {

// The area of the screen at `index`, 0 being the main one, in the desktop's coordinates: the main
// screen's origin need not be 0, 0 where several screens make up the desktop. OutOfBoundsException
// when there is no such screen.
Geometry Screen(int index);
// The screens' areas, the main one first.
Seam<std::vector<Geometry>()>& screensSeam();

} // namespace platform
