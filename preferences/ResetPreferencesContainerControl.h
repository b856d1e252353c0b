#pragma once

#include "preferences/CheckBoxPane.h"

#include "platform/text/Localised.h"

#include <string>

// The pane that asks for the preferences file to be deleted at quit, so that the next launch
// starts from the defaults.
class ResetPreferencesContainerControl : public CheckBoxPane {
public:
    using CheckBoxPane::CheckBoxPane;

    static std::string ResetCheckBoxCaption(const std::string& language = {})
    {
        return platform::localised(
            "ResetPreferencesContainerControl.ResetCheckBoxCaption", language);
    }

    platform::CheckBox& ResetCheckBox() const
    {
        return control<platform::CheckBox>("ResetCheckBox");
    }

    void ResetCheckBox_Action(platform::CheckBox& box);
    void ResetCheckBox_Open(platform::CheckBox& box);

protected:
    void CreateControls() override;

private:
    void _CreateControls0();
};
