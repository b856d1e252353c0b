/*
 * Gives text fields and lists an accessible name. For each one, it looks for the label with the
 * same parent that overlaps it vertically and whose right edge is nearest on its left. That label
 * names it; without one, a group box parent does.
 */
#include "platform/ui/AccessibleNames.h"

#include "platform/ui/Controls.h"

namespace platform {

namespace {

bool showsNoTextOfItsOwn(const Control& control)
{
    return dynamic_cast<const TextField*>(&control) || dynamic_cast<const Listbox*>(&control);
}

bool onTheSameLine(const Geometry& a, const Geometry& b)
{
    // Strict overlap: a row spanning 10 to 30 and one starting at 30 do not share a line.
    return a.top < b.top + b.height && b.top < a.top + a.height;
}

// Labels in another group or container, or on the control's right (a unit such as "bytes."),
// name nothing.
Label* labelOnTheLeft(const Control& control, const std::vector<std::unique_ptr<Control>>& controls)
{
    const Geometry at = control.geometry();
    Label* nearest = nullptr;
    int nearestRight = 0;
    for (const auto& candidate : controls) {
        auto* label = dynamic_cast<Label*>(candidate.get());
        if (!label || label->parentControl() != control.parentControl())
            continue;
        const Geometry beside = label->geometry();
        const int right = beside.left + beside.width;
        // A label ending exactly at the control's left edge counts; of several, the largest right
        // edge wins, and a tie keeps the first in list order.
        if (right <= at.left && onTheSameLine(beside, at) && (!nearest || right > nearestRight)) {
            nearest = label;
            nearestRight = right;
        }
    }
    return nearest;
}

} // namespace

void nameControlsForScreenReaders(const std::vector<std::unique_ptr<Control>>& controls)
{
    for (const auto& control : controls) {
        if (!showsNoTextOfItsOwn(*control))
            continue;
        if (Label* label = labelOnTheLeft(*control, controls))
            label->names(*control);
        else if (auto* group = dynamic_cast<GroupBox*>(control->parentControl()))
            group->names(*control);
    }
}

} // namespace platform
