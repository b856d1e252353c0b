/*
 * Runs the update check on a worker thread. It builds the version-file URL from the application's
 * name, fetches it with one synchronous GET, and hands the answer to UpdateAnswer. Only an answer
 * that announces a newer version queues a user-interface update. That update's handler runs on the
 * main thread, puts the name into the localised notice and shows it.
 */
#include "preferences/CheckForUpdateThread.h"

#include "preferences/UpdateAnswer.h"
#include "shell/App.h"

#include "platform/net/URLConnection.h"
#include "platform/net/URLPathSegment.h"
#include "platform/text/Localised.h"
#include "platform/text/Text.h"

#include <utility>

namespace {

const std::string updateRootURL = "http://updates.quorvane.example/";
// The single request gets this long; Event_Run makes no second attempt.
constexpr std::int64_t requestTimeoutSeconds = 10;
constexpr std::int64_t pauseAfterSignalMilliseconds = 1000;

// The application's name as one path segment: lower case, without spaces, and encoded, since the
// user may have renamed the bundle folder to anything.
std::string applicationFolderURL(const std::string& name)
{
    // For example, "My Tool" becomes "mytool", is encoded as one segment, and gives the root
    // followed by "mytool/version.txt".
    return updateRootURL
        + platform::URLPathSegment(platform::Lowercase(platform::ReplaceAll(name, " ", "")))
        + "/version.txt";
}

} // namespace

CheckForUpdateThread::CheckForUpdateThread(
    std::string applicationName, std::int64_t majorVersion, std::int64_t minorVersion)
    : applicationName_(std::move(applicationName))
    , majorVersion_(majorVersion)
    , minorVersion_(minorVersion)
{
}

void CheckForUpdateThread::Event_Run()
{
    platform::URLConnection connection;
    // Control characters are stripped because the name goes into a header line, and the user may
    // have renamed the bundle to anything.
    connection.RequestHeader("User-Agent", platform::withoutControlCharacters(applicationName_));
    const std::string answer
        = connection.SendSync("GET", applicationFolderURL(applicationName_), requestTimeoutSeconds);
    // Any answer that announces no newer version, an empty one included, ends the run without a
    // signal, so the user sees nothing.
    if (!UpdateAnswer::announcesNewerVersion(
            answer, applicationName_, majorVersion_, minorVersion_))
        return;
    // The dictionary's contents are never read; queuing it only makes the main thread call
    // Event_UserInterfaceUpdate.
    AddUserInterfaceUpdate({ platform::Pair { 0, 0 } });
    Sleep(pauseAfterSignalMilliseconds);
}

void CheckForUpdateThread::Event_UserInterfaceUpdate(const std::vector<platform::Dictionary>& data)
{
    (void)data;
    // Runs on the main thread, so it may show the message; %APPLICATIONNAME% in the localised text
    // is replaced by the name.
    App::instance().displayMessage(
        platform::Replace(NewVersionAvailableMessage(""), "%APPLICATIONNAME%", applicationName_));
}

std::string CheckForUpdateThread::NewVersionAvailableMessage(const std::string& language)
{
    return platform::localised("CheckForUpdateThread.NewVersionAvailableMessage", language);
}
