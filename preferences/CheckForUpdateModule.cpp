#include "preferences/CheckForUpdateModule.h"

#include "preferences/CheckForUpdateThread.h"
#include "preferences/PreferencesModule.h"

#include <memory>

namespace CheckForUpdateModule {

void checkForUpdate()
{
    if (!PreferencesModule::checkForUpdate_)
        return;
    std::make_shared<CheckForUpdateThread>()->Start();
}

} // namespace CheckForUpdateModule
