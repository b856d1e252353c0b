/*
 * Declares the update-check pane: its localised caption, a lookup of its box by the name it was
 * added under, and the Open and Action handlers that _CreateControls0 wires to that box.
 */
#pragma once

#include "preferences/CheckBoxPane.h"

#include "platform/text/Localised.h"

#include <string>

// The pane that switches the check for a newer version at launch.
class CheckForUpdateContainerControl : public CheckBoxPane {
public:
    using CheckBoxPane::CheckBoxPane;

    static std::string CheckCheckBoxCaption(const std::string& language = {})
    {
        return platform::localised("CheckForUpdateContainerControl.CheckCheckBoxCaption", language);
    }

    // Finds the box by the name _CreateControls0 gave it, so renaming one without the other breaks
    // the lookup.
    platform::CheckBox& CheckCheckBox() const
    {
        return control<platform::CheckBox>("CheckCheckBox");
    }

    void CheckCheckBox_Open(platform::CheckBox& box);
    void CheckCheckBox_Action(platform::CheckBox& box);

protected:
    void CreateControls() override;

private:
    void _CreateControls0();
};
