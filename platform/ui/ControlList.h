#pragma once

#include "platform/ui/Control.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The controls that a window or a pane owns, in the order they were made, found by name. Every
// operation raises ThreadAccessingUIException off the main thread.
class ControlList {
public:
    // Takes the new control, then builds what it holds (a pane's own controls).
    template <class C> C& add(std::unique_ptr<C> control)
    {
        C& result = *control;
        controls_.push_back(std::move(control));
        static_cast<Control&>(result).build();
        return result;
    }

    // The control registered under the name, as its kind; NilObjectException when there is none
    // of that kind.
    template <class C> C& get(const std::string& name) const
    {
        auto* found = dynamic_cast<C*>(find(name));
        if (!found)
            missing(name);
        return *found;
    }

    const std::vector<std::unique_ptr<Control>>& all() const { return controls_; }

    // Raises each control's Open event, a pane's controls with their pane.
    void raiseOpen() const;
    // Places each control after its holder has grown by the amounts since it was designed.
    void relayout(int grownWidth, int grownHeight) const;
    // Appends the controls with this parent by tab index, each followed by the controls in it.
    void appendInTabOrder(const Control* parent, std::vector<Control*>& order) const;

private:
    Control* find(const std::string& name) const;
    [[noreturn]] static void missing(const std::string& name);

    std::vector<std::unique_ptr<Control>> controls_;
};

} // namespace platform
