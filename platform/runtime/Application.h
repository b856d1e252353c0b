#pragma once

#include "platform/base/Dispatch.h"
#include "platform/errors/RuntimeException.h"
#include "platform/files/FolderItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace platform {

class MenuBar;

// An event sent to the application by the system; on Linux SIGTERM, SIGINT and the desktop
// session's quit request arrive as class "aevt", id "quit".
struct AppleEvent {
    std::string eventClass;
    std::string eventID;
};

// The application object: one per process. Its events are raised on the main thread through the
// dispatcher; once it is registered, a RuntimeException escaping any handler reaches
// Event_UnhandledException.
class Application : public ErrorReport {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered application object; nil before registration.
    static Application* current();
    // Registers this object as the application object, and its report as the dispatcher's.
    void registerAsCurrent();

    virtual void Event_Open() { }
    virtual void Event_OpenDocument(const std::optional<FolderItem>& item) { (void)item; }
    virtual bool Event_HandleAppleEvent(
        const AppleEvent& event, const std::string& eventClass, const std::string& eventID)
    {
        (void)event, (void)eventClass, (void)eventID;
        return false;
    }
    // Returns true when the error has been dealt with; `error` may be nil.
    virtual bool Event_UnhandledException(const RuntimeException* error)
    {
        (void)error;
        return false;
    }
    virtual void Event_Close() { }

    // Raises Event_OpenDocument with the item.
    void OpenDocument(const std::optional<FolderItem>& item);

    void setVersionData(std::int64_t major, std::int64_t minor, std::int64_t bug,
        std::int64_t stage, std::int64_t nonRelease, const std::string& shortVersion,
        const std::string& longVersion, const std::string& packageInfo);
    std::int64_t MajorVersion() const { return majorVersion_; }
    std::int64_t MinorVersion() const { return minorVersion_; }

    // The name the desktop shows for the application: the title of message boxes, dialogs and
    // windows without a title of their own, and the name screen readers say for it.
    void setDisplayName(const std::string& name);

    // The menu bar that document windows built from now on show.
    const std::shared_ptr<platform::MenuBar>& MenuBar() const;
    void setMenuBar(std::shared_ptr<platform::MenuBar> menuBar);

    // Application-level menu handlers, bound by item name: a window's own handler for the name
    // is asked first. A handler returns true when it has handled the command.
    void _AddMenuHandler(const std::string& itemName, std::function<bool()> handler);
    const std::function<bool()>* menuHandler(const std::string& itemName) const;

    // Asks the event loop to quit with the exit code: each open window is asked to close (its
    // CancelClose may refuse, which ends the quit), then Event_Close is raised and the loop ends.
    // The sequence runs from the event loop, after the calling handler has returned.
    void Quit(int exitCode);

    // Runs the event loop: raises Event_Open, then Event_OpenDocument once for each launch
    // argument, then delivers events until the application has quit; then stops the worker
    // threads. Returns the exit code.
    int run(const std::vector<std::string>& launchArguments);

    // Handing an error to the report: Event_UnhandledException, and the framework's own report
    // on standard error when that does not deal with it.
    void reportUnhandled(const RuntimeException* error) override;

private:
    void runQuitSequence(int exitCode);

    std::int64_t majorVersion_ = 0;
    std::int64_t minorVersion_ = 0;
    bool quitPending_ = false;
    // The receiver of the calls posted to the event loop; they are dropped with the object.
    std::unique_ptr<QObject> context_;
};

} // namespace platform
