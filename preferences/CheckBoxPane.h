#pragma once

#include "platform/ui/ContainerControl.h"
#include "platform/ui/Controls.h"

#include <string>

// What the two panes of the preferences sheet share: one check box, bound to one setting, that
// fills the pane whatever size the sheet gives it.
class CheckBoxPane : public platform::ContainerControl {
public:
    using platform::ContainerControl::ContainerControl;

protected:
    void Layout() override;
    // Adds the pane's check box under the name, with the caption.
    platform::CheckBox& addCheckBox(const std::string& name, const std::string& caption);
};
