#include "preferences/CheckForUpdateModule.h"

#include "preferences/CheckForUpdateThread.h"
#include "preferences/PreferencesModule.h"
#include "shell/App.h"

#include <memory>

namespace CheckForUpdateModule {

void checkForUpdate()
{
    if (!PreferencesModule::checkForUpdate_)
        return;
    // The worker reads only what it is handed here, on the main thread.
    const App& app = App::instance();
    std::make_shared<CheckForUpdateThread>(app.getName(), app.MajorVersion(), app.MinorVersion())
        ->Start();
}

} // namespace CheckForUpdateModule
