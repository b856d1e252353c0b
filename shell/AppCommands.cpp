// The application's menu commands.
#include "shell/App.h"

#include "editor/MainWindow.h"
#include "preferences/PreferencesWindow.h"
#include "shell/AboutWindow.h"
#include "shell/MakerWebSite.h"

#include "platform/ui/ShowURL.h"

// Each Help command hands ShowURL an address with no scheme, so the platform decides how to open
// it in the browser.
bool App::_HelpDocumentation_Action()
{
    platform::ShowURL(MakerWebSite::documentationPage());
    return true;
}

bool App::_AppleAbout_Action()
{
    // instance() may return a new hidden window, so Show is what makes it appear.
    AboutWindow::instance()->Show();
    return true;
}

bool App::_HelpTranslate_Action()
{
    platform::ShowURL(MakerWebSite::translatePage());
    return true;
}

// Goes through quitApplication so that isQuitting() is already true when Quit(0) runs.
bool App::_AppleQuit_Action()
{
    quitApplication();
    return true;
}

bool App::_HelpContact_Action()
{
    platform::ShowURL(MakerWebSite::contactPage());
    return true;
}

bool App::_HelpWebsite_Action()
{
    platform::ShowURL(MakerWebSite::homePage);
    return true;
}

bool App::_ApplePreferences_Action()
{
    const auto sheet = PreferencesWindow::instance();
    const auto main = MainWindow::instance();
    sheet->ShowModalWithin(*main);
    return true;
}
