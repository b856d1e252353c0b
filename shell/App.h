#pragma once

#include "platform/runtime/Application.h"

#include <string>

// The application object: its events start the program, route every request to open an item,
// report unhandled errors and save the preferences at quit.
class App : public platform::Application {
public:
    // The one application object, registered during start-up.
    static App& instance();

    void Event_Open() override;
    void Event_OpenDocument(const std::optional<platform::FolderItem>& item) override;
    bool Event_HandleAppleEvent(const platform::AppleEvent& event, const std::string& eventClass,
        const std::string& eventID) override;
    bool Event_UnhandledException(const platform::RuntimeException* error) override;
    void Event_Close() override;

    // The menu commands bound by item name at start-up; each returns true once it has run.
    // The four Help pages open in the user's browser.
    bool _HelpDocumentation_Action();
    // Shows the open About window, or a new one.
    bool _AppleAbout_Action();
    bool _HelpTranslate_Action();
    bool _AppleQuit_Action();
    bool _HelpContact_Action();
    bool _HelpWebsite_Action();
    // Shows the preferences sheet on the main window and returns once the sheet has closed; while
    // it is open, brings it to the front.
    bool _ApplePreferences_Action();

    // Brings the application to the front, beeps and shows the text in a modal message box.
    void displayMessage(const std::string& text);
    void quitApplication();
    bool isQuitting() const { return isQuitting_; }
    // The name of the application bundle folder with its first ".app" removed.
    std::string getName() const;
    void makeFrontmost();

private:
    bool isQuitting_ = false;
};
