/*
 * Builds the reset pane's single check box and mirrors it onto
 * PreferencesModule::resetPreferences_: Open shows the flag and Action stores the box's state.
 */
#include "preferences/ResetPreferencesContainerControl.h"

#include "preferences/PreferencesModule.h"

void ResetPreferencesContainerControl::CreateControls()
{
    _CreateControls0();
}

void ResetPreferencesContainerControl::_CreateControls0()
{
    auto& box = addCheckBox("ResetCheckBox", ResetCheckBoxCaption());
    box.Action = [this](platform::CheckBox& sender) { ResetCheckBox_Action(sender); };
    box.Open = [this](platform::CheckBox& sender) { ResetCheckBox_Open(sender); };
}

// Acts at quit alone, where the flag decides between writing the file and deleting it.
void ResetPreferencesContainerControl::ResetCheckBox_Action(platform::CheckBox& box)
{
    PreferencesModule::resetPreferences_ = box.Value();
}

void ResetPreferencesContainerControl::ResetCheckBox_Open(platform::CheckBox& box)
{
    // The flag is neither loaded nor saved, so reopening the sheet shows the earlier choice, while
    // a new launch starts with the box unchecked.
    box.setValue(PreferencesModule::resetPreferences_);
}
