/*
 * Keeps the one registered application object in a file-level pointer and routes system, menu and
 * error calls to its Event_ methods through the dispatcher. run posts a single queued call that
 * raises Event_Open and then Event_OpenDocument for each resolved launch path, enters the Qt event
 * loop, and stops worker threads once the loop ends. Quit only posts runQuitSequence to the loop,
 * and that sequence ends the loop. The menu bar, the menu handlers and the error report are
 * application-wide state, cleared by the destructor of the registered object.
 */
#include "platform/runtime/Application.h"

#include "platform/base/Dispatch.h"
#include "platform/files/FileSystem.h"
#include "platform/thread/Thread.h"
#include "platform/ui/ApplicationMenus.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QObject>

#include <utility>
#include <vector>

namespace platform {

namespace {

// Set by registerAsCurrent and cleared only by the destructor of that same object; current()
// returns it as is.
Application* registered = nullptr;

} // namespace

Application::Application()
    : context_(std::make_unique<QObject>())
{
}

Application::~Application()
{
    // An object that was never registered, or was replaced by a later registration, leaves the
    // shared report, menu bar and handlers alone.
    if (registered != this)
        return;
    registered = nullptr;
    installErrorReport(nullptr);
    // The handlers may call on this object.
    setApplicationMenuBar(nullptr);
    applicationMenuHandlers() = {};
}

Application* Application::current()
{
    return registered;
}

void Application::registerAsCurrent()
{
    registered = this;
    installErrorReport(this);
}

void Application::OpenDocument(const std::optional<FolderItem>& item)
{
    Event_OpenDocument(item);
}

void Application::setVersionData(std::int64_t major, std::int64_t minor, std::int64_t bug,
    std::int64_t stage, std::int64_t nonRelease, const std::string& shortVersion,
    const std::string& longVersion, const std::string& packageInfo)
{
    (void)bug, (void)stage, (void)nonRelease, (void)shortVersion, (void)longVersion,
        (void)packageInfo;
    majorVersion_ = major;
    minorVersion_ = minor;
}

void Application::setDisplayName(const std::string& name)
{
    requireMainThread();
    QGuiApplication::setApplicationDisplayName(toQString(name));
}

const std::shared_ptr<MenuBar>& Application::MenuBar() const
{
    return applicationMenuBar();
}

void Application::setMenuBar(std::shared_ptr<platform::MenuBar> menuBar)
{
    requireMainThread();
    setApplicationMenuBar(std::move(menuBar));
}

void Application::_AddMenuHandler(const std::string& itemName, std::function<bool()> handler)
{
    requireMainThread();
    applicationMenuHandlers().bind(itemName, std::move(handler));
}

const std::function<bool()>* Application::menuHandler(const std::string& itemName) const
{
    return applicationMenuHandlers().find(itemName);
}

void Application::Quit(int exitCode)
{
    // A second Quit before the posted sequence has run is ignored, so repeated requests run the
    // sequence once.
    if (quitPending_)
        return;
    quitPending_ = true;
    // Posting to context_ defers the sequence until the calling handler has returned; if context_
    // is destroyed first, the call is dropped.
    QMetaObject::invokeMethod(
        context_.get(), [this, exitCode] { dispatch([&] { runQuitSequence(exitCode); }); },
        Qt::QueuedConnection);
}

void Application::runQuitSequence(int exitCode)
{
    // Cleared before the windows are asked, so that after a window refuses, a later Quit can start
    // the sequence again.
    quitPending_ = false;
    for (const auto& window : Window::openWindows()) {
        // A window that refuses ends the sequence here: Event_Close is not raised and the loop
        // keeps running.
        if (!window->requestClose(true))
            return;
    }
    dispatch([this] { Event_Close(); });
    QCoreApplication::exit(exitCode);
}

int Application::run(const std::vector<std::string>& launchArguments)
{
    // The loop then ends only through Quit, never because the last window closed.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    std::vector<std::string> paths;
    for (const auto& argument : launchArguments)
        paths.push_back(files::resolvedPath(argument));
    // One call, so that the documents follow Open even when Open runs a modal loop.
    QMetaObject::invokeMethod(
        context_.get(),
        [this, paths] {
            dispatch([this] { Event_Open(); });
            // paths lives in the lambda's own copy, so each path referenced by the dispatched call
            // stays valid while it runs.
            for (const auto& path : paths)
                dispatch([this, &path] { Event_OpenDocument(FolderItem(path)); });
        },
        Qt::QueuedConnection);
    // Returns the code passed to QCoreApplication::exit by runQuitSequence.
    const int exitCode = QCoreApplication::exec();
    // A worker may still wait on the network: it is stopped, not waited out, before the objects
    // it reads go away.
    Thread::stopAll();
    return exitCode;
}

void Application::reportUnhandled(const RuntimeException* error)
{
    // If the handler returns false, both flags stay false and the original error is written. If
    // the handler raises, only the new error is written.
    bool handled = false;
    bool raised = false;
    catchAsRuntimeException([&] { handled = Event_UnhandledException(error); },
        [&](const RuntimeException& newError) {
            // The report itself failed: the framework reports the new error.
            raised = true;
            writeFrameworkReport(&newError);
        });
    if (!handled && !raised)
        writeFrameworkReport(error);
}

} // namespace platform
