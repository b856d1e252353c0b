#pragma once

#include "platform/base/Seam.h"
#include "platform/ui/Control.h"

#include <vector>

namespace platform {

// A screen in the desktop's coordinates: its whole area, and the part of it left to windows once
// panels and docks have taken theirs.
struct ScreenArea {
    Geometry whole;
    Geometry available;
    bool operator==(const ScreenArea&) const = default;
};

// The whole area of the screen at `index`, 0 being the main one: the main screen's origin need
// not be 0, 0 where several screens make up the desktop. OutOfBoundsException when there is no
// such screen.
Geometry Screen(int index);
// The screens, the main one first.
Seam<std::vector<ScreenArea>()>& screensSeam();

} // namespace platform
