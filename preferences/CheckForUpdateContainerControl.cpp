#include "preferences/CheckForUpdateContainerControl.h"

#include "preferences/PreferencesModule.h"

void CheckForUpdateContainerControl::CreateControls()
{
    _CreateControls0();
}

void CheckForUpdateContainerControl::_CreateControls0()
{
    auto& box = addCheckBox("CheckCheckBox", CheckCheckBoxCaption());
    box.Open = [this](platform::CheckBox& sender) { CheckCheckBox_Open(sender); };
    box.Action = [this](platform::CheckBox& sender) { CheckCheckBox_Action(sender); };
}

void CheckForUpdateContainerControl::CheckCheckBox_Open(platform::CheckBox& box)
{
    box.setValue(PreferencesModule::checkForUpdate_);
}

// Takes effect at the next launch: the check is decided once, as the program starts.
void CheckForUpdateContainerControl::CheckCheckBox_Action(platform::CheckBox& box)
{
    PreferencesModule::checkForUpdate_ = box.Value();
}
