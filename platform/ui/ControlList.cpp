/*
 * Holds controls in creation order. raiseOpen and relayout walk them in that order, find takes the
 * first control with a matching name, and the tab order is built recursively by parent.
 */
#include "platform/ui/ControlList.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/MainThread.h"

#include <algorithm>

namespace platform {

void ControlList::raiseOpen() const
{
    for (const auto& control : controls_)
        control->raiseOpen();
}

void ControlList::relayout(int grownWidth, int grownHeight) const
{
    for (const auto& control : controls_)
        control->relayout(grownWidth, grownHeight);
}

void ControlList::appendInTabOrder(const Control* parent, std::vector<Control*>& order) const
{
    std::vector<Control*> children;
    for (const auto& control : controls_) {
        if (control->parentControl() == parent)
            children.push_back(control.get());
    }
    // A stable sort keeps creation order among equal tab indices.
    std::stable_sort(children.begin(), children.end(),
        [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    for (Control* child : children) {
        order.push_back(child);
        // Recursing over this same list picks up controls parented to a group box; a pane's
        // controls are in its own list, reached next.
        appendInTabOrder(child, order);
        if (const ControlList* own = child->ownControls())
            own->appendInTabOrder(child, order);
    }
}

Control* ControlList::find(const std::string& name) const
{
    requireMainThread();
    for (const auto& control : controls_) {
        if (control->Name() == name)
            return control.get();
    }
    return nullptr;
}

void ControlList::missing(const std::string& name)
{
    // Called when get finds no control with that name or of that kind; it always throws.
    throw NilObjectException("The window has no control named " + name + " of that kind.");
}

} // namespace platform
