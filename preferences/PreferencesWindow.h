#pragma once

#include "preferences/CheckForUpdateContainerControl.h"
#include "preferences/ResetPreferencesContainerControl.h"

#include "platform/text/Localised.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

// The preferences sheet: two panes, each a check box that stores its setting the moment it is
// clicked, and OK, which only closes the sheet. It remembers where it was moved to.
class PreferencesWindow : public platform::Window {
public:
    PreferencesWindow();

    // The open sheet, or a new hidden one.
    static std::shared_ptr<PreferencesWindow> instance();

    static std::string OKPushButtonCaption(const std::string& language = {})
    {
        return platform::localised("PreferencesWindow.OKPushButtonCaption", language);
    }

    CheckForUpdateContainerControl& MainCheckForUpdateContainerControl() const
    {
        return control<CheckForUpdateContainerControl>("MainCheckForUpdateContainerControl");
    }
    ResetPreferencesContainerControl& MainResetPreferencesContainerControl() const
    {
        return control<ResetPreferencesContainerControl>("MainResetPreferencesContainerControl");
    }
    platform::PushButton& OKPushButton() const
    {
        return control<platform::PushButton>("OKPushButton");
    }

    void OKPushButton_Action(platform::PushButton& button);
    void Event_Moved() override;
    void Event_Open() override;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void _CreateControls0();
};
