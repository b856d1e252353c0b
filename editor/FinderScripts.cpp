#include "editor/FinderScripts.h"

#include "platform/files/Bundle.h"

#include <string>

namespace {

// Found anew at each run. A missing script goes to the runner all the same: it is the runner's
// error.
void runBundleScript(const std::string& fileName, const platform::ScriptParameters& parameters)
{
    platform::ExecuteAppleScript(platform::bundleResource(fileName), parameters);
}

} // namespace

void QuitFinderScript(const platform::ScriptParameters& parameters)
{
    runBundleScript("QuitFinderScript.scpt", parameters);
}

void ActivateFinderScript(const platform::ScriptParameters& parameters)
{
    runBundleScript("ActivateFinderScript.scpt", parameters);
}
