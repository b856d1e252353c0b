#include "shell/App.h"

#include "editor/MainWindow.h"
#include "preferences/CheckForUpdateModule.h"
#include "preferences/PreferencesModule.h"

#include "platform/base/Dispatch.h"
#include "platform/files/Bundle.h"
#include "platform/text/Text.h"
#include "platform/thread/Yield.h"
#include "platform/ui/Dialogs.h"

#include <functional>
#include <vector>

namespace {

// The report shows at most this many entries of the call stack.
constexpr std::size_t reportedStackEntries = 4;

// Selects, in turn, every row whose text matches the name; false when none does.
bool selectRowsNamed(const std::string& name,
    const std::function<bool(const std::string&, const std::string&)>& matches)
{
    bool found = false;
    for (std::int64_t i = 0; i <= MainWindow::instance()->MainListBox().RowCount() - 1; ++i) {
        auto& list = MainWindow::instance()->MainListBox();
        if (matches(list.CellValueAt(i, 0), name)) {
            list.setSelected(i, true);
            found = true;
        }
        platform::yieldToOtherThreads();
    }
    return found;
}

} // namespace

App& App::instance()
{
    auto* app = dynamic_cast<App*>(platform::Application::current());
    if (!app)
        throw platform::NilObjectException("No application object is registered.");
    return *app;
}

void App::Event_Open()
{
    // Before anything can show a message: its box carries the application's name.
    platform::dispatch([this] { setDisplayName(getName()); });
    // An unreadable preferences file, or a check that cannot start, is reported like any other
    // error, and the main window still shows: without it a user on Linux would have no window
    // and no menu at all.
    platform::dispatch(PreferencesModule::loadPreferences);
    platform::dispatch(CheckForUpdateModule::checkForUpdate);
    MainWindow::instance()->Show();
}

void App::Event_OpenDocument(const std::optional<platform::FolderItem>& item)
{
    if (!item || !item->Exists())
        return;
    if (item->IsFolder())
        MainWindow::instance()->processFolder(*item);
    else if (item->Parent() && item->Parent()->Exists() && item->Parent()->IsFolder())
        MainWindow::instance()->processFolder(*item->Parent());

    MainWindow::instance()->MainListBox().SetFocus();
    // Two names can differ only in letter case: the exact one is the item, and the wrong one
    // could be deleted.
    const std::string name = item->Name();
    if (!selectRowsNamed(name, [](const std::string& a, const std::string& b) { return a == b; }))
        selectRowsNamed(name, platform::textEquals);
}

bool App::Event_HandleAppleEvent(
    const platform::AppleEvent& event, const std::string& eventClass, const std::string& eventID)
{
    (void)event;
    if (platform::textEquals(eventClass, "aevt") && platform::textEquals(eventID, "quit")) {
        quitApplication();
        return true;
    }
    return false;
}

bool App::Event_UnhandledException(const platform::RuntimeException* error)
{
    if (!error) {
        displayMessage("Unhandled exception");
        return true;
    }
    const std::string eol = platform::EndOfLine;
    std::string details = "Type: " + error->className();
    details += eol + "Number: " + platform::Str(error->ErrorNumber);
    if (!error->Message.empty())
        details += eol + "Message: " + error->Message;
    // Only the entries shown are named.
    const std::vector<std::string> stack = error->Stack(reportedStackEntries);
    for (std::size_t i = 0; i < stack.size(); ++i) {
        details += eol + (i == 0 ? "Stack: " : "- ") + stack[i];
        platform::yieldToOtherThreads();
    }
    displayMessage("Unhandled exception" + eol + details);
    return true;
}

void App::Event_Close()
{
    MainWindow::instance()->Close();
    PreferencesModule::savePreferences();
}

void App::displayMessage(const std::string& text)
{
    makeFrontmost();
    platform::Beep();
    platform::MessageBox(text);
}

void App::quitApplication()
{
    isQuitting_ = true;
    Quit(0);
}

std::string App::getName() const
{
    // Asked anew on every call.
    return platform::Replace(platform::bundleFolder().Name(), ".app", "");
}

void App::makeFrontmost()
{
    platform::activateApplication();
}
