/*
 * Pairs each menu item name with a pointer to the App member that handles it, and registers one
 * closure per pair. App must already be registered, since App::instance throws when none is.
 */
#include "shell/ApplicationMenuHandlers.h"

#include "shell/App.h"

#include <utility>

void _ApplicationAddMenuHandlers()
{
    App& app = App::instance();
    const std::pair<const char*, bool (App::*)()> bindings[] = {
        { "HelpDocumentation", &App::_HelpDocumentation_Action },
        { "AppleAbout", &App::_AppleAbout_Action },
        { "HelpTranslate", &App::_HelpTranslate_Action },
        { "AppleQuit", &App::_AppleQuit_Action },
        { "HelpContact", &App::_HelpContact_Action },
        { "HelpWebsite", &App::_HelpWebsite_Action },
        { "ApplePreferences", &App::_ApplePreferences_Action },
    };
    // The closure copies the member pointer and holds app by reference, so it relies on the App
    // object outliving the menu bindings.
    for (const auto& [name, handler] : bindings)
        app._AddMenuHandler(name, [&app, command = handler] { return (app.*command)(); });
}
