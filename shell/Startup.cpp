/*
 * _EarlyStartup's order matters: _NewAppInstance registers the App, and
 * _ApplicationAddMenuHandlers then fetches it through App::instance, which throws when none is
 * registered. The file types come first, before any of it. The App is kept in a file-level
 * unique_ptr so that it lives on after start-up.
 */
#include "shell/Startup.h"

#include "shell/App.h"
#include "shell/ApplicationMenuHandlers.h"
#include "shell/FileTypes.h"
#include "shell/Menu.h"
#include "shell/Version.h"

#include "platform/base/Dispatch.h"
#include "platform/runtime/Runtime.h"

#include <exception>
#include <memory>

namespace {

// The one application object, alive until the process ends.
std::unique_ptr<App> application;

} // namespace

int _Main(int argc, char** argv)
{
    platform::Runtime runtime(argc, argv);
    try {
        _EarlyStartup();
        return App::instance().run(runtime.arguments());
    } catch (const std::exception& error) {
        platform::reportStartupError(error);
        return 1;
    }
}

void _EarlyStartup()
{
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
}

void _InitFileTypes()
{
    FileTypes::_Initialize();
}

void _NewAppInstance()
{
    auto app = std::make_unique<App>();
    app->setVersionData(
        ApplicationVersion::majorVersion, ApplicationVersion::minorVersion, 0, 0, 0, "", "", "");
    app->setMenuBar(Menu::instance());
    app->registerAsCurrent();
    // Moved into the file-level holder only after setup and registration, so the object outlives
    // this function and stays alive while run() uses it.
    application = std::move(app);
}
